// The Motion-JPEG decoder on reference pictures, and on hand-made ones whose blocks are flat.
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "jpegdec/scan.h"
#include "support/decoder.h"
#include "support/files.h"

namespace ormix::test {
namespace {

// Each vector is decoded once per transform into a buffer of exactly its picture's size. The index
// expects either the word near, which asks for a picture close to the .yuv file beside the vector,
// or a status code in hexadecimal, in which case the samples are not compared.
TEST(JpegVectors, GiveWhatTheIndexSaysWithBothTransforms) {
  const std::vector<Vector> vectors = ReadIndex(DataPath("jpeg"));
  ASSERT_FALSE(vectors.empty());
  for (const CpuFeatureFlags features : {kPlainFeatures, kSse2Features}) {
    for (const Vector& vector : vectors) {
      SCOPED_TRACE(vector.path);
      const Buffer data(ReadFile(vector.path));
      Buffer picture(vector.width * vector.height * 3 / 2);
      jpeg::Headers headers{};
      jpeg::ScanTables tables;
      const jpeg::PictureTarget target{picture.data(), vector.width, vector.height,
                                       jpeg::JpegDecSelectKernels(features)};
      const Status status = jpeg::JpegDecDecodePicture(headers, {data.begin(), data.end()}, target, tables);
      if (vector.expect != "near") {
        EXPECT_EQ(status, std::stoul(vector.expect, nullptr, 16));
        continue;
      }
      ASSERT_EQ(status, kOk);
      const Bytes reference = ReadFile(vector.Beside(".yuv"));
      ASSERT_EQ(reference.size(), picture.size());
      const Deviation deviation(picture, reference);
      // Inverse transforms may round differently, so a sample may be off by up to 2, while the
      // mean square keeps such differences rare.
      EXPECT_LE(deviation.meanSquare, 0.3);
      EXPECT_LE(deviation.largest, 2);
    }
  }
}

TEST(JpegKernels, TheDcShortCutEqualsTheTransform) {
  const jpeg::BlockKernels kernels = jpeg::JpegDecSelectKernels(kSse2Features);
  const uint16_t quant[64] = {3};
  // The counter is an int because an int16_t could not pass INT16_MAX, and the loop would not end.
  // One nonzero quantiser is enough, as the other 63 coefficients are zero.
  for (int dc = INT16_MIN; dc <= INT16_MAX; ++dc) {
    int16_t coef[64] = {};
    Buffer full(64), quick(64);
    coef[0] = static_cast<int16_t>(dc);
    kernels.any(coef, quant, full.data(), 8);
    // The DC value is set again so that the second kernel gets it whatever the first one left in
    // the block.
    coef[0] = static_cast<int16_t>(dc);
    kernels.dcOnly(coef, quant, quick.data(), 8);
    ASSERT_SAME_BYTES(quick, full) << dc;
  }
}

// The head is taken by value, so the left operand stays as it was and sums can be chained into
// whole streams.
Bytes operator+(Bytes head, const Bytes& tail) {
  for (const uint8_t byte : tail) head.push_back(byte);
  return head;
}

// Big-endian, as JPEG stores its numbers: 42 becomes 0x00, 0x2A. Bits above the sixteenth are
// dropped.
Bytes Word(size_t value) { return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)}; }

// The length counts its own two bytes but not the marker, so a body of 4 bytes is announced as 6.
Bytes Segment(uint8_t marker, const Bytes& body) {
  return Bytes{0xFF, marker} + Word(body.size() + 2) + body;
}

// Height comes before width. The sampling byte holds the first component's horizontal factor in
// its high half and the vertical one in its low half: 0x22 is 4:2:0 and 0x21 is 4:2:2.
Bytes Sof0(int width, int height, uint8_t sampling = 0x22) {
  return Segment(0xC0,
                 Bytes{8} + Word(height) + Word(width) + Bytes{3, 255, sampling, 0, 2, 0x11, 0, 3, 0x11, 0});
}

// A DC quantiser of 8 makes a flat block's samples 128 + its coefficient. Table 2 has twelve 7-bit DC codes,
// and the 13-bit code 0 ends a block.
Bytes Tables() {
  // Byte 0 is the table's class and number, so byte n is the count of n-bit codes. The twelve DC
  // codes are numbered upwards from 0, which makes the code for size n the number n itself, and
  // Data() relies on that.
  Bytes dc(17), ac(17);
  dc[0] = 0x02, dc[7] = 12;
  ac[0] = 0x12, ac[13] = 1;
  return Segment(0xDB, Bytes{0} + Bytes(64, 8)) +
         Segment(0xC4, dc + Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} + ac + Bytes{0});
}

// Each entry selects DC and AC table 2. They all carry the id 1, which Sof0() gives to no
// component, so these scans decode only if components are taken in order and not looked up by id.
Bytes Sos(int components) {
  Bytes body{static_cast<uint8_t>(components)};
  for (int i = 0; i < components; ++i) body = body + Bytes{1, 0x22};
  return Segment(0xDA, body + Bytes{0, 63, 0});
}

Bytes Dri(int interval) { return Segment(0xDD, Word(interval)); }

// The value of every block differs from its neighbours'.
int Level(int component, int blockX, int blockY, int salt) {
  // The result lies in 1 to 255, so a sample of 0 cannot come from a coded block. Component 1,
  // block (2, 1), salt 0 gives 1 + (61 + 26 + 47) % 255 = 135.
  return 1 + (61 * component + 13 * blockX + 47 * blockY + salt) % 255;
}

// Pictures of 3 x 2 MCUs, cut at the right and at the bottom.
struct Flat {
  int lumaBlockRows = 2;
  int salt = 0;

  static constexpr int kWidth = 42;
  // 30 or 14 lines are shown of the 32 or 16 coded, and 42 columns of 48.
  int Height() const { return 16 * lumaBlockRows - 2; }
  Bytes Head() const { return Tables() + Sof0(kWidth, Height(), 0x20 + lumaBlockRows); }

  // The entropy-coded data of MCUs first to last, from fresh predictors.
  Bytes Data(std::vector<int> components, int first = 0, int last = 5) const {
    std::vector<bool> bits;
    // Appends the low count bits of value, the highest first. A count of 0 appends nothing.
    const auto put = [&](int value, int count) {
      while (count-- > 0) bits.push_back(value >> count & 1);
    };
    // A decoder's predictors start at 0 and its samples are shifted up by 128. Starting from 128
    // here takes that shift out of the first difference, so a block decodes to its level.
    int predictors[3] = {128, 128, 128};
    for (int mcu = first; mcu <= last; ++mcu) {
      for (const int c : components) {
        // Luma keeps its two or four blocks per MCU even when it is the only component, so a scan
        // of luma alone is still in MCU order, not in rows of blocks.
        const int columns = c ? 1 : 2, rows = c ? 1 : lumaBlockRows;
        for (int block = 0; block < columns * rows; ++block) {
          // For example, block 3 of MCU 4 in 4:2:0 luma is at column 1 * 2 + 1 = 3 and row 1 * 2 +
          // 1 = 3.
          const int level = Level(c, mcu % 3 * columns + block % 2, mcu / 3 * rows + block / 2, salt);
          const int difference = level - std::exchange(predictors[c], level);
          const auto size = static_cast<int>(std::bit_width<unsigned>(std::abs(difference)));
          put(size, 7);
          // JPEG sends a negative difference as the low bits of difference - 1: -5 has size 3 and
          // is sent as the low bits of -6, 010. A difference of 0 has size 0 and no bits.
          put(difference < 0 ? difference - 1 : difference, size);
          put(0, 13);
        }
      }
    }
    // Fills the last byte with ones: 21 bits get -21 & 7 = 3 more. The loop below reads whole
    // groups of eight.
    put(-1, -static_cast<int>(bits.size()) & 7);
    Bytes bytes;
    for (size_t i = 0; i < bits.size(); i += 8) {
      bytes.push_back(0);
      for (int bit = 0; bit < 8; ++bit) bytes.back() |= bits[i + bit] << (7 - bit);
      // A zero must follow a data byte of 0xFF, or the decoder would take it for the start of a
      // marker.
      if (bytes.back() == 0xFF) bytes.push_back(0);
    }
    return bytes;
  }

  Bytes Scan() const { return Sos(3) + Data({0, 1, 2}); }

  // x and y count the component's own coded samples.
  int Sample(int component, int x, int y) const { return Level(component, x / 8, y / 8, salt); }
};

// Builds the tightly packed planes in the order Y, U, V, with chroma halved both ways, by asking
// for each sample's value.
Bytes I420(int height, const std::function<int(int component, int x, int y)>& sample) {
  Bytes picture;
  for (const int c : {0, 1, 2}) {
    for (int y = 0; y < (c ? height / 2 : height); ++y) {
      for (int x = 0; x < (c ? Flat::kWidth / 2 : Flat::kWidth); ++x) picture.push_back(sample(c, x, y));
    }
  }
  return picture;
}

Bytes Expected(const Flat& flat) {
  return I420(flat.Height(), [&](int c, int x, int y) {
    return flat.Sample(c, x, c && flat.lumaBlockRows == 1 ? 2 * y : y);
  });
}

// One decoder with a picture buffer of exactly its size. Tables and headers carry over from one
// Decode() to the next, so tests that need a fresh state make a new object.
class Jpeg {
 public:
  explicit Jpeg(uint32_t height)
      : picture(Flat::kWidth * height * 3 / 2), decoder(JPEG_DEC, Flat::kWidth, height) {}

  Status Decode(const Bytes& bytes) {
    const Buffer data(bytes);
    out.picture = picture.data();
    const Status status = decoder.Process(InputOf(data), out);
    // The decoder must leave its input as it was.
    EXPECT_SAME_BYTES(data, bytes);
    return status;
  }

  Buffer picture;
  VidDecOutput out{};
  Decoder decoder;
};

TEST(JpegScans, InterleavedAndThreeScansGiveTheSamePicture) {
  for (const Flat flat : {Flat{2}, Flat{1}}) {
    // Tables come again between the scans. The third scan is cut by a restart marker after three
    // MCUs, and the second half starts from fresh predictors.
    const Bytes threeScans = Sos(1) + flat.Data({0}) + Tables() + Sos(1) + flat.Data({1}) + Dri(3) + Sos(1) +
                             flat.Data({2}, 0, 2) + Bytes{0xFF, 0xD0} + flat.Data({2}, 3, 5);
    for (const Bytes& scans : {flat.Scan(), threeScans}) {
      Jpeg jpeg(flat.Height());
      ASSERT_EQ(jpeg.Decode(flat.Head() + scans), kOk);
      EXPECT_SAME_BYTES(jpeg.picture, Expected(flat));
    }
  }
}

TEST(JpegScans, FieldsOfBothSignaturesAreInterleaved) {
  const auto avi1 = [](uint8_t mode) { return Segment(0xE0, {'A', 'V', 'I', '1', mode}); };
  // The byte given is the last of a 20-byte body. A nonzero value marks a first field, with
  // another to follow, and 0 marks the second.
  const auto mjpg = [](uint8_t next) {
    return Segment(0xE1, Bytes{0, 0, 0, 0, 'm', 'j', 'p', 'g'} + Bytes(11) + Bytes{next});
  };
  for (const int rows : {2, 1}) {
    // The salts differ, so lines taken from the wrong field show up.
    const Flat fields[2] = {{rows, 0}, {rows, 100}};
    for (const auto& [first, second] : {std::pair(avi1(1), avi1(2)), std::pair(mjpg(9), mjpg(0))}) {
      Jpeg jpeg(2 * fields[0].Height());
      ASSERT_EQ(jpeg.Decode(first + fields[0].Head() + fields[0].Scan()), VID_NO_PICTURE);
      ASSERT_EQ(jpeg.Decode(second + fields[1].Head() + fields[1].Scan()), kOk);
      EXPECT_EQ(jpeg.out.height, 2U * fields[0].Height());
      EXPECT_SAME_BYTES(jpeg.picture, I420(jpeg.out.height, [&](int c, int x, int y) {
                          return c && rows == 1 ? fields[0].Sample(c, x, y)
                                                : fields[y % 2].Sample(c, x, y / 2);
                        }));
      // The first field alone is refused if the decoder was opened for the height of one field,
      // since the picture is twice as high.
      EXPECT_EQ(Jpeg(fields[0].Height()).Decode(first + fields[0].Head() + fields[0].Scan()), 0xA300000C);
    }
  }
}

TEST(JpegScans, LostRestartIntervalsLeaveAGap) {
  const Flat flat;
  const auto mcu = [&](int n) { return flat.Data({0, 1, 2}, n, n); };
  // The extra 0xFF is a fill byte, which may come before any marker.
  const auto rst = [](int n) { return Bytes{0xFF, 0xFF, static_cast<uint8_t>(0xD0 + n)}; };
  const Bytes head = flat.Head() + Dri(1) + Sos(3);
  Jpeg jpeg(flat.Height());
  // With an interval of one MCU, RST3 ends MCU 3. Finding it after MCU 1 means that MCUs 2 and 3
  // are lost, and decoding goes on with MCU 4. The call reports the damage but still writes the
  // rest.
  EXPECT_EQ(jpeg.Decode(head + mcu(0) + rst(0) + mcu(1) + rst(3) + mcu(4) + rst(4) + mcu(5)), 0xA300001C);
  EXPECT_SAME_BYTES(jpeg.picture, I420(flat.Height(), [&](int c, int x, int y) {
                      const int side = c ? 8 : 16, n = y / side * 3 + x / side;
                      return n == 2 || n == 3 ? 0 : flat.Sample(c, x, y);
                    }));
  // RST7 would resume at MCU 8, beyond the six of the picture.
  EXPECT_EQ(jpeg.Decode(head + mcu(0) + rst(7) + mcu(1)), 0xA300001C);
  EXPECT_EQ(jpeg.Decode(head + mcu(0)), 0xA300001C);

  // The predictors run on through this data, so the picture comes out right only if they are not
  // reset merely because two MCUs have passed.
  EXPECT_EQ(jpeg.Decode(flat.Head() + Dri(2) + flat.Scan()), kOk);  // no markers at all
  EXPECT_SAME_BYTES(jpeg.picture, Expected(flat));
  EXPECT_EQ(jpeg.Decode(flat.Head() + Dri(2) + Dri(0) + flat.Scan()), kOk);
}

TEST(JpegHeaders, TablesAndTheFrameHeaderOutliveTheirPictureAndAFailedOne) {
  // The salt tells this scan's picture from that of Flat{}, so a match below cannot be a leftover
  // of the earlier picture.
  const Flat flat{2, 7};
  Jpeg jpeg(flat.Height());
  // A scan before any headers is passed over: the call succeeds but reports no size.
  EXPECT_EQ(jpeg.Decode(flat.Scan()), kOk);
  EXPECT_EQ(jpeg.out.width, 0U);

  ASSERT_EQ(jpeg.Decode(flat.Head() + Flat{}.Scan()), kOk);
  EXPECT_EQ(jpeg.Decode(Sof0(16, 16, 0x41)), 0xA300001A);
  ASSERT_EQ(jpeg.Decode(flat.Scan()), kOk);
  EXPECT_SAME_BYTES(jpeg.picture, Expected(flat));

  // Setting parameters drops the kept headers, so the same scan is again passed over.
  ASSERT_EQ(jpeg.decoder.SetParam({JPEG_DEC, 0, 16, 16}), kOk);
  EXPECT_EQ(jpeg.Decode(flat.Scan()), kOk);
  EXPECT_EQ(jpeg.out.height, 0U);
  EXPECT_EQ(jpeg.Decode(Sof0(255, 255) + Sos(3)), 0xA300000C);
  EXPECT_EQ(jpeg.out.width, 255U);
}

TEST(JpegHeaders, BadPicturesGetTheirCodes) {
  const Flat flat;
  Bytes shortData = flat.Head() + flat.Scan();
  shortData.resize(shortData.size() - 2);
  // A few cases need a count. 255 codes of one bit cannot exist, the next table announces one
  // symbol and ends before it, 60 bytes are too few for a quantiser table's 65, and the 0xFE
  // segment claims 0x7F00 bytes that do not follow.
  const std::pair<Status, Bytes> cases[] = {
      {0xA300000D, {0x00}},
      {0xA300000D, flat.Head() + Sos(1) + flat.Data({0})},
      {0xA300000E, {0xFF, 0xD8, 0xFF, 0xFF, 0xD9}},
      {0xA3000011, Segment(0xDB, {4})},
      {0xA3000012, Segment(0xC4, {0x20})},
      {0xA3000013, Segment(0xC4, {0x04})},
      {0xA3000014, Segment(0xC4, Bytes{0, 255} + Bytes(270))},
      {0xA3000014, Segment(0xC4, Bytes{0, 1} + Bytes(15))},
      {0xA3000015, Sos(2)},
      {0xA3000015, flat.Head() + Sos(1) + flat.Data({0}) + flat.Scan()},
      {0xA3000016, flat.Head()},
      {0xA3000016, Segment(0xDB, Bytes(60)) + flat.Head() + flat.Scan()},
      {0xA3000016, {0xFF, 0xFE, 0x7F, 0x00}},
      {0xA3000017, Sof0(16, 0)},
      {0xA300001C, shortData},
      {0xA300001C, shortData + Bytes{0xFF, 0xD9, 0, 0}},
      {0xA300001C, flat.Head() + Sos(3) + Bytes(200, 0xFE)},
      {0xA300001D, Segment(0xE0, {'J', 'F', 'X', 'X'})},
      {0xA3000020, Segment(0xE1, {0, 0, 0, 0, 'm', 'j', 'p', 'g'})},
      {0xA3000021, Segment(0xC9, {})},
      {0xA3000022, Segment(0xCC, {})},
      {0xA3000023, Segment(0xDE, {})},
      {0xA3000024, Segment(0xDF, {})},
      {0xA300002A, {}},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(Jpeg(flat.Height()).Decode(test.second), test.first) << "case " << &test - cases;
  }
}

TEST(JpegDecoder, AnswersItsOtherOperations) {
  EXPECT_EQ(Decoder(JPEG_DEC, 720, 575).OpenStatus(), 0xA3000007);
  Decoder decoder(JPEG_DEC, 720, 576);
  VidDecOutput out{};
  EXPECT_EQ(decoder.Process({.endFlag = 2}, out), 0xA3000029);
  EXPECT_EQ(decoder.Process({.endFlag = 1}, out), VID_NO_PICTURE);
  EXPECT_EQ(out.endFlag, 1);

  // The 19th word keeps its 1, which shows that GetStatus writes 18 words and no more.
  std::vector<uint32_t> status(19, 1), expected{7, 0, 720, 576};
  expected.resize(18);
  expected.push_back(1);
  ASSERT_EQ(decoder.GetStatus(status.data()), kOk);
  EXPECT_EQ(status, expected);
}

}  // namespace
}  // namespace ormix::test
