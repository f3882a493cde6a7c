// Drives one module through a series of records. Each is refused, or processes buffers of exactly the size
// that the public header gives. A twin unit, which is spared the refused records, must behave the same.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/modules/fields.h"
#include "ormix/picture.h"
#include "support/buffer.h"
#include "support/unit.h"

namespace ormix::fuzz {

// Each does nothing unless typeId is one of its family.
void FuzzBitmap(uint32_t typeId, Fields& in);
void FuzzCompose(uint32_t typeId, Fields& in);
void FuzzConvert(uint32_t typeId, Fields& in);
void FuzzFilter(uint32_t typeId, Fields& in);
void FuzzOverlay(uint32_t typeId, Fields& in);
void FuzzPattern(uint32_t typeId, Fields& in);
void FuzzScale(uint32_t typeId, Fields& in);

void Require(bool holds, const char* rule);

// The product, but not below 0, and cut off far above any buffer and far below an overflow.
int64_t Area(int64_t width, int64_t height);
// Of a contiguous picture; the stride counts pixels.
int64_t PictureBytes(uint32_t yuvType, int64_t stride, int64_t height);

// One process call and its buffers.
class Call {
 public:
  Call(test::Unit& target, Fields choices);

  // Holds samples. Null once the call has grown too large to be worth its time; it is then not made.
  uint8_t* Buffer(int64_t bytes);
  // Ends with the last line's last sample.
  uint8_t* Plane(int64_t stride, int64_t width, int64_t height) {
    return Buffer(height > 0 ? Area(stride, height - 1) + width : 0);
  }
  // Contiguous or in separate planes, with or without padding. A packed stride counts pixels.
  ImgPicture Picture(uint32_t yuvType, int32_t width, int32_t height);
  // A record that process fills.
  template <class T>
  T* Result() {
    return reinterpret_cast<T*>(Allocate(sizeof(T), 0));
  }

  void Process(const void* first, const void* second);
  // For the modules that take any non-null second pointer.
  void Process(const void* first) { Process(first, Allocate(0, 0)); }

  // The same status, and the same bytes in every buffer.
  bool operator==(const Call& other) const;

  test::Unit& unit;
  Fields in;

 private:
  struct Block {
    std::unique_ptr<uint8_t[]> storage;
    std::span<uint8_t> bytes;
  };

  uint8_t* Allocate(size_t bytes, size_t misalignment);

  uint8_t style_;  // chooses samples and alignment
  std::vector<Block> blocks_;
  int64_t total_ = 0;
  Status status_ = kOk;
};

// A record that points at memory, or may end early, is drawn as a type derived from the public one, which
// owns that memory and gives the length as Bytes().
template <class Record>
test::Bytes Image(const Record& record) {
  const auto* start = reinterpret_cast<const uint8_t*>(&record);
  if constexpr (requires { record.Bytes(); }) return {start, start + record.Bytes()};
  return {start, start + sizeof(Record)};
}

template <class Record>
void Exercise(uint32_t typeId, Fields& in, Record (*draw)(Fields&), void (*process)(Call&, const Record&)) {
  constexpr int kMaxRecords = 4;

  // Besides fresh records come variations of the first: drawn from its bytes, with one more of them changed.
  test::Bytes recipe(in.Rest().begin(), in.Rest().end());
  Record current = draw(in);
  recipe.resize(recipe.size() - in.Rest().size() + 1);
  const auto drawNext = [&] {
    if (in.Flag()) return draw(in);
    const size_t at = in.Word() % recipe.size();
    recipe[at] = in.Byte();
    Fields varied(recipe);
    return draw(varied);
  };

  test::Unit unit(typeId, *Image(current).data());
  if (unit.OpenStatus() != kOk) return;
  test::Unit twin(typeId, *Image(current).data());
  Require(twin.OpenStatus() == kOk, "equal records open alike");

  for (int records = 1;; ++records) {
    for (int pictures = in.Pick({1, 1, 1, 1, 2, 2, 3, 7}); pictures > 0; --pictures) {
      Call call(unit, in), twinCall(twin, in);
      process(call, current);
      process(twinCall, current);
      Require(call == twinCall, "a refused record changes no output");
      in = call.in;
    }
    test::Bytes status = Image(current), twinStatus = status;
    Require(unit.GetStatus(status.data()) == twin.GetStatus(twinStatus.data()) && status == twinStatus,
            "a refused record changes no status");

    if (in.Empty() || records == kMaxRecords) return;
    Record next = drawNext();
    if (unit.SetParam(Image(next).data()) != kOk) continue;
    Require(twin.SetParam(Image(next).data()) == kOk, "a refused record changes no later answer");
    current = std::move(next);
  }
}

}  // namespace ormix::fuzz
