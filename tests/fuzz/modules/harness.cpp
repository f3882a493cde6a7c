/*
 * Supplies one process call with sample-filled buffers and decides whether two such calls ended
 * alike. Exercise builds two Calls from equal choices, one for the unit and one for its twin.
 * Sample pattern, alignment and block sizes follow from those choices and the record, so both
 * start with equal bytes and later differences point to the units. Picture and Plane go through
 * Buffer, which adds up the sizes; once the sum passes the limit, Process does nothing.
 */
#include "fuzz/modules/harness.h"

#include <array>

namespace ormix::fuzz {
namespace {

// Room for a layout of 1024 x 800 with its windows.
constexpr int64_t kMaxCallBytes = 4 << 20;

// Noise, nearly flat grey, the two extremes, and black. The length is prime, so no two lines are alike.
using Samples = std::array<uint8_t, 8191>;
// The loops fill the first three arrays; the fourth keeps the zeros of its value-initialisation.
const std::array<Samples, 4> kSamples = [] {
  std::array<Samples, 4> samples{};
  test::Random random;
  for (uint8_t& sample : samples[0]) sample = random.Next();
  for (uint8_t& sample : samples[1]) sample = random.Between(124, 132);
  for (uint8_t& sample : samples[2]) sample = random.OneOf({0, 255});
  return samples;
}();

}  // namespace

// Aborting makes libFuzzer report a crash and keep the input.
void Require(bool holds, const char* rule) {
  if (holds) return;
  std::fprintf(stderr, "broken rule: %s\n", rule);
  std::abort();
}

// Dividing the limit first means the product is formed only when it fits: for 2^31 by 2^31 the
// quotient is 512, so the result is 2^40.
int64_t Area(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return 0;
  constexpr int64_t kLimit = int64_t{1} << 40;
  return width > kLimit / height ? kLimit : width * height;
}

int64_t PictureBytes(uint32_t yuvType, int64_t stride, int64_t height) {
  const bool is422 = yuvType == IMG_YUV_I422 || yuvType == IMG_YUV_UYVY || yuvType == IMG_YUV_YUYV;
  return Area(stride, height) * (is422 ? 4 : 3) / 2;
}

// Initialises in before style_, as declared, so the style is the first byte drawn. The caller's
// Fields move on only when Exercise copies in back.
Call::Call(test::Unit& target, Fields choices) : unit(target), in(choices), style_(in.Byte()) {}

uint8_t* Call::Allocate(size_t bytes, size_t misalignment) {
  std::unique_ptr<uint8_t[]> storage(new uint8_t[misalignment + bytes]);
  uint8_t* data = storage.get() + misalignment;
  // When the vector grows it moves the owning pointers, not their memory, so addresses already
  // handed out stay valid.
  blocks_.push_back({std::move(storage), {data, bytes}});

  const Samples& samples = kSamples[style_ % kSamples.size()];
  // Counting the blocks shifts the start for each: style 5 gives the first block offset 262 in the
  // nearly grey samples.
  size_t from = (style_ + blocks_.size() * 257) % samples.size();
  // The step uses the old offset before it is reset, so the second copy begins at sample 0.
  for (size_t at = 0; at < bytes; at += samples.size() - from, from = 0) {
    std::memcpy(data + at, &samples[from], std::min(bytes - at, samples.size() - from));
  }
  return data;
}

// At an odd address an aligned access faults; at an even one the sanitizer sees the byte before the buffer.
uint8_t* Call::Buffer(int64_t bytes) {
  total_ += bytes;
  return total_ > kMaxCallBytes ? nullptr : Allocate(bytes, style_ >> 2 & 1);
}

ImgPicture Call::Picture(uint32_t yuvType, int32_t width, int32_t height) {
  const int32_t stride = std::min<int64_t>(int64_t{width} + in.Pick({0, 0, 1, 2, 6, 32}), INT32_MAX);
  if (yuvType == IMG_YUV_UYVY || yuvType == IMG_YUV_YUYV) {
    return {.y = Plane(int64_t{2} * stride, int64_t{2} * width, height), .yStride = stride};
  }
  if (!in.Flag()) return {.y = Buffer(PictureBytes(yuvType, stride, height)), .yStride = stride};

  ImgPicture picture{.y = Plane(stride, width, height), .yStride = stride, .uvStride = stride};
  if (yuvType == IMG_YUV_NV12 || yuvType == IMG_YUV_NV21) {
    picture.u = picture.v = Plane(stride, width, height / 2);
    // Both chroma pointers share one plane, a byte apart. The check keeps a null from turning into
    // address 1.
    if (picture.u) ++(yuvType == IMG_YUV_NV12 ? picture.v : picture.u);
    return picture;
  }
  picture.uvStride = width / 2 + in.Pick({0, 1, 16});
  for (uint8_t** plane : {&picture.u, &picture.v}) {
    *plane = Plane(picture.uvStride, width / 2, yuvType == IMG_YUV_I422 ? height : height / 2);
  }
  return picture;
}

void Call::Process(const void* first, const void* second) {
  if (total_ <= kMaxCallBytes) status_ = unit.Process(first, second);
}

// Relies on both calls having allocated the same blocks in the same order, since the lengths are
// taken from this side.
bool Call::operator==(const Call& other) const {
  const auto same = [](const Block& a, const Block& b) {
    return std::memcmp(a.bytes.data(), b.bytes.data(), a.bytes.size()) == 0;
  };
  return status_ == other.status_ && std::equal(blocks_.begin(), blocks_.end(), other.blocks_.begin(), same);
}

}  // namespace ormix::fuzz
