// Tests a module's parameter checks from a table.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "support/unit.h"

namespace ormix::test {

// One way to spoil a good record, and the code for it.
template <class Param>
struct Refusal {
  Status code;
  void (*spoil)(Param&);
  Status setParamCode = code;  // where setparam has codes of its own
};

enum class CheckedIn { kOpen, kGetMemSize };

// Open and setparam each give a refusal's code, and getstatus shows that setparam changed nothing. Where
// getmemsize checks the record, open gives the frame's code instead.
template <class Param>
void ExpectRefusals(uint32_t typeId, const Param& good, std::initializer_list<Refusal<Param>> refusals,
                    CheckedIn checkedIn = CheckedIn::kOpen) {
  Unit unit(typeId, good);
  ASSERT_EQ(unit.OpenStatus(), kOk);
  const auto readStatus = [&](Param& status) {
    std::memcpy(&status, &good, sizeof status);
    EXPECT_EQ(unit.GetStatus(&status), kOk);
  };
  Param before, after;
  readStatus(before);

  for (const Refusal<Param>& refusal : refusals) {
    SCOPED_TRACE(testing::Message() << "refusal " << &refusal - refusals.begin() << ": 0x" << std::hex
                                    << refusal.code);
    Param bad = good;
    refusal.spoil(bad);
    EXPECT_EQ(Unit(typeId, bad).OpenStatus(),
              checkedIn == CheckedIn::kOpen ? refusal.code : ERR_IMG_SELF_GET_IMG_MEMSIZE);
    EXPECT_EQ(unit.SetParam(&bad), refusal.setParamCode);
    readStatus(after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof after), 0);
  }
}

}  // namespace ormix::test
