// Feeds the image modules arbitrary parameter records through the exported functions. The first byte of an
// input is the type id; modules/harness.h says what becomes of the rest.
#include "fuzz/modules/harness.h"

using namespace ormix::fuzz;

// Faults here hide behind values more than behind branches, and an input is a row of fields without syntax.
// So a mutation changes a few bytes where they stand, or draws all from some point on afresh.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  ormix::test::Random random(seed);
  const auto position = [&] { return random.Between(1, size - 1); };
  if (size < 2) data[0] = random.Between(1, IMG_BMPTOYUVALPHA_WM);
  if (size < 2 || random.Next() % 3 == 0) {
    const size_t kept = size < 2 ? 1 : random.OneOf({1, position()});
    const int32_t highest = random.OneOf({3, 15, Fields::kFirstStray - 1, Fields::kFirstStray - 1, 255});
    size = std::min<size_t>(maxSize, kept + random.Between(20, 400));
    for (size_t i = kept; i < size; ++i) data[i] = random.Between(0, highest);
    return size;
  }
  for (int changes = random.Between(1, 3); changes > 0; --changes) {
    data[position()] =
        random.OneOf({random.Between(0, 255), random.Between(Fields::kFirstStray, Fields::kLastStray)});
  }
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fields in({data, size});
  const uint32_t typeId = in.Byte();
  for (const auto family :
       {FuzzBitmap, FuzzCompose, FuzzConvert, FuzzFilter, FuzzOverlay, FuzzPattern, FuzzScale}) {
    family(typeId, in);
  }
  return 0;
}
