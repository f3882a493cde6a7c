// A decoder opened from inside, on a pool of exactly the size it asks for.
#pragma once

#include <span>

#include "frame/registry.h"
#include "ormix/decode.h"
#include "support/buffer.h"
#include "support/unit.h"

namespace ormix::test {

// Members are initialised in the order they are declared, and the constructor relies on it: the
// pool size is asked with param_, and open needs both the record and the pool. handle_ must also
// stay before openStatus_, or its null initialiser would wipe out the handle that open has just
// stored.
class Decoder {
 public:
  Decoder(uint32_t type, uint32_t width, uint32_t height, void* extension = nullptr)
      : ops_(*FindModule(kVidDecRegistry, type)),
        param_{type, 0, width, height, {}, extension},
        mem_(PoolSize()),
        openStatus_(ops_.open(&handle_, &param_, mem_)) {}
  ~Decoder() {
    if (handle_ && ops_.close(handle_) != kOk) std::abort();
  }

  Status OpenStatus() const { return openStatus_; }
  void* Handle() const { return handle_; }
  // Takes the input by value, so a temporary such as the result of InputOf can be passed.
  Status Process(VidDecInput in, VidDecOutput& out) { return ops_.process(handle_, &in, &out, nullptr); }
  Status SetParam(VidDecOpenParam param) { return ops_.setparam(handle_, &param, nullptr, nullptr); }
  Status GetStatus(void* status) { return ops_.getstatus(handle_, status, nullptr, nullptr); }

 private:
  // Runs while the constructor is still initialising members, so it may read only ops_ and param_.
  uint32_t PoolSize() {
    uint32_t bytes = 0;
    ops_.getmemsize(&param_, &bytes);
    return bytes;
  }

  const VidDecOps& ops_;
  VidDecOpenParam param_;
  Manager mem_;
  void* handle_ = nullptr;
  Status openStatus_;
};

inline VidDecInput InputOf(std::span<const uint8_t> data) {
  return {data.data(), static_cast<uint32_t>(data.size())};
}

// How far a picture is from a reference that was made with a floating-point inverse DCT.
struct Deviation {
  double meanSquare = 0;
  int largest = 0;

  // The picture must be at least as long as the reference. Errors of 0, 2, 0 and -2 give a
  // meanSquare of 4/4 + 4/4 = 2 and a largest of 2.
  Deviation(std::span<const uint8_t> picture, std::span<const uint8_t> reference) {
    for (size_t i = 0; i < reference.size(); ++i) {
      const int error = std::abs(picture[i] - reference[i]);
      meanSquare += error * error / static_cast<double>(reference.size());
      largest = std::max(largest, error);
    }
  }
};

}  // namespace ormix::test
