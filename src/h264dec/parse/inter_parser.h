// The prediction syntax of inter macroblocks (H.264 7.3.5.1 and 7.3.5.2), for P and B slices and both entropy
// modes.
#pragma once

#include <cstdint>

#include "h264dec/parse/motion_prediction.h"
#include "h264dec/parse/spatial_direct.h"
#include "h264dec/parse/syntax.h"
#include "h264dec/slice.h"

namespace ormix::h264 {

// Bit X: the partition is predicted from list X.
enum PredLists : uint8_t { kDirect, kL0, kL1, kBi };

// For k16x16 the second entry of `lists` is left at zero, and ReadShape does not look at it.
struct InterMbType {
  Partition partition;
  PredLists lists[2];  // by partition
};

// Tables 7-13 and 7-14 by mb_type, as far as they have one or two partitions.
inline constexpr InterMbType kPMbTypes[kMbP8x8] = {
    {Partition::k16x16, {kL0}}, {Partition::k16x8, {kL0, kL0}}, {Partition::k8x16, {kL0, kL0}}};
// The direct entry keeps the index equal to mb_type; ReadB handles kMbBDirect before it gets to
// the table.
inline constexpr InterMbType kBMbTypes[kMbB8x8] = {
    {Partition::k16x16, {kDirect}}, {Partition::k16x16, {kL0}},      //
    {Partition::k16x16, {kL1}},     {Partition::k16x16, {kBi}},      //
    {Partition::k16x8, {kL0, kL0}}, {Partition::k8x16, {kL0, kL0}},  //
    {Partition::k16x8, {kL1, kL1}}, {Partition::k8x16, {kL1, kL1}},  //
    {Partition::k16x8, {kL0, kL1}}, {Partition::k8x16, {kL0, kL1}},  //
    {Partition::k16x8, {kL1, kL0}}, {Partition::k8x16, {kL1, kL0}},  //
    {Partition::k16x8, {kL0, kBi}}, {Partition::k8x16, {kL0, kBi}},  //
    {Partition::k16x8, {kL1, kBi}}, {Partition::k8x16, {kL1, kBi}},  //
    {Partition::k16x8, {kBi, kL0}}, {Partition::k8x16, {kBi, kL0}},  //
    {Partition::k16x8, {kBi, kL1}}, {Partition::k8x16, {kBi, kL1}},  //
    {Partition::k16x8, {kBi, kBi}}, {Partition::k8x16, {kBi, kBi}},
};

// Named width by height in samples, so k8x4 is two blocks wide and one high in the units of
// ReadVector.
enum class SubShape : uint8_t { k8x8, k8x4, k4x8, k4x4 };

// With kDirect in `lists` the motion is derived by SpatialDirect and no reference or vector is
// read for the quadrant.
struct SubMbType {
  SubShape shape;
  PredLists lists;
};

// Tables 7-17 and 7-18 by sub_mb_type.
inline constexpr SubMbType kPSubMbTypes[4] = {
    {SubShape::k8x8, kL0}, {SubShape::k8x4, kL0}, {SubShape::k4x8, kL0}, {SubShape::k4x4, kL0}};
inline constexpr SubMbType kBSubMbTypes[13] = {
    {SubShape::k8x8, kDirect}, {SubShape::k8x8, kL0}, {SubShape::k8x8, kL1}, {SubShape::k8x8, kBi},
    {SubShape::k8x4, kL0},     {SubShape::k4x8, kL0}, {SubShape::k8x4, kL1}, {SubShape::k4x8, kL1},
    {SubShape::k8x4, kBi},     {SubShape::k4x8, kBi}, {SubShape::k4x4, kL0}, {SubShape::k4x4, kL1},
    {SubShape::k4x4, kBi},
};

// Each of its operations leaves the motion, mbType, partition and splitQuadrants of `mb`. Widths and
// heights are counted in 4x4 blocks.
template <class Syntax>
class InterParser {
 public:
  // Only references are kept, so all three arguments must outlive the parser. `mb` is moved on by
  // its owner between macroblocks, and the parser follows it.
  InterParser(Syntax& syntax, const SliceParams& slice, const Macroblock& mb)
      : syntax_(syntax), slice_(slice), mb_(mb) {}

  // Only B slices use direct prediction, so for P slices there is nothing to prepare.
  void StartRow(const CurrentPicture& picture, int mbY) {
    if (slice_.type == kSliceB) direct_.StartRow(picture, slice_, mbY);
  }

  // Nothing is read from the stream here. A skipped P macroblock gets reference 0 of list 0 with
  // the derived skip vector; splitQuadrants stays as the caller has reset it.
  [[gnu::always_inline]] void Skip() {
    if (slice_.type == kSliceB) return direct_.Predict(mb_);
    FillMotion(mb_.self->motion, 0, {H264DecPredPSkip(mb_), 0});
    mb_.record->mbType = MbType::kInter16x16;
    mb_.record->partition = Partition::k16x16;
  }

  // These two return whether the motion allows the 8x8 transform.
  bool ReadP(int mbType) {
    if (mbType < kMbP8x8) return ReadPartitions<1>(kPMbTypes[mbType]);
    // With kMbP8x8Ref0 the reference indices are not in the stream and count as 0.
    return ReadQuadrants<1>(mbType != kMbP8x8Ref0);
  }

  bool ReadB(int mbType) {
    if (mbType == kMbBDirect) {
      direct_.Predict(mb_);
      // Without direct 8x8 inference the motion may differ between the 4x4 blocks of a quadrant,
      // which rules out an 8x8 transform.
      return slice_.direct8x8Inference;
    }
    return mbType < kMbB8x8 ? ReadPartitions<2>(kBMbTypes[mbType]) : ReadQuadrants<2>(true);
  }

 private:
  template <int kLists>
  bool ReadPartitions(const InterMbType& type) {
    mb_.record->partition = type.partition;
    mb_.record->mbType = type.partition == Partition::k16x16 ? MbType::kInter16x16 : MbType::kInterParts;
    if (type.partition == Partition::k16x16) {
      ReadShape<kLists, 4, 4>(type);
    } else if (type.partition == Partition::k16x8) {
      ReadShape<kLists, 4, 2>(type);
    } else {
      ReadShape<kLists, 2, 4>(type);
    }
    // No partition here is smaller than 8x8, so the larger transform is open to all of them.
    return true;
  }

  template <int kLists, int kWidth, int kHeight>
  void ReadShape(const InterMbType& type) {
    constexpr bool kHalves = kWidth != kHeight;
    // Halves of 16x8 start at quadrants 0 and 2, those of 8x16 at 0 and 1.
    constexpr int kSecond = kWidth == 4 ? 2 : 1;  // the quadrant at which the second half starts
    const auto uses = [&type](int part, int list) {
      // The enum values work as masks: kL1 is 2, so bit 1 is set and bit 0 clear, and kBi is 3,
      // which uses both lists. With a single list the partition must use it.
      return kLists == 1 || (type.lists[part] >> list & 1) != 0;
    };
    // The stream holds the references of both lists before the first vector. The order also
    // matters because ReadVector takes the reference back from the stored motion.
    for (int list = 0; list < kLists; ++list) {
      SetRef<kWidth, kHeight>(list, 0, uses(0, list) ? ReadRef(list, 0) : kRefUnused);
      if constexpr (kHalves) {
        SetRef<kWidth, kHeight>(list, kSecond, uses(1, list) ? ReadRef(list, kSecond) : kRefUnused);
      }
    }
    // This runs for unused lists too, where ReadVector reads nothing and stores a zero vector.
    for (int list = 0; list < kLists; ++list) {
      ReadVector<kWidth, kHeight>(list, 0, 0);
      if constexpr (kHalves) ReadVector<kWidth, kHeight>(list, kSecond, 0);
    }
  }

  template <int kLists>
  bool ReadQuadrants(bool withRefs) {
    SubMbType types[4];
    bool anyDirect = false;
    int split = 0;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
      const SubMbType type =
          kLists == 1 ? kPSubMbTypes[syntax_.SubMbTypeP()] : kBSubMbTypes[syntax_.SubMbTypeB()];
      types[quadrant] = type;
      anyDirect |= type.lists == kDirect;
      // A direct quadrant counts as split unless direct 8x8 inference holds. Coded shapes 8x8,
      // 8x4, 8x8 and 4x4 give 0b1010.
      if (type.lists == kDirect ? !slice_.direct8x8Inference : type.shape != SubShape::k8x8) {
        split |= 1 << quadrant;
      }
    }
    // Direct motion has to come before the writes below, so that the record fields and the coded
    // quadrants set after it have the last word.
    if (anyDirect) direct_.Predict(mb_);
    mb_.record->mbType = MbType::kInterParts;
    mb_.record->partition = Partition::k8x8;
    mb_.record->splitQuadrants = static_cast<uint8_t>(split);

    for (int list = 0; list < kLists; ++list) {
      for (int quadrant = 0; quadrant < 4; ++quadrant) {
        // Direct quadrants keep the references that Predict stored.
        if (types[quadrant].lists == kDirect) continue;
        const bool used = (types[quadrant].lists >> list & 1) != 0;
        SetRef<2, 2>(list, quadrant, !used ? kRefUnused : withRefs ? ReadRef(list, quadrant) : 0);
      }
    }
    for (int list = 0; list < kLists; ++list) {
      for (int quadrant = 0; quadrant < 4; ++quadrant) {
        if (types[quadrant].lists != kDirect) ReadQuadrantVectors(list, quadrant, types[quadrant].shape);
      }
    }
    // A single split quadrant forbids the 8x8 transform for the whole macroblock.
    return split == 0;
  }

  void ReadQuadrantVectors(int list, int quadrant, SubShape shape) {
    switch (shape) {
      case SubShape::k8x8: ReadVector<2, 2>(list, quadrant, 0); break;
      case SubShape::k8x4:
        // Offsets are in raster order with four blocks to a row, so 4 is one row down and 1 is one
        // block to the right.
        for (const int offset : {0, 4}) ReadVector<2, 1>(list, quadrant, offset);
        break;
      case SubShape::k4x8:
        for (const int offset : {0, 1}) ReadVector<1, 2>(list, quadrant, offset);
        break;
      case SubShape::k4x4:
        for (const int offset : {0, 1, 4, 5}) ReadVector<1, 1>(list, quadrant, offset);
        break;
    }
  }

  int ReadRef(int list, int quadrant) {
    const RefList& refs = slice_.lists[list];
    // With just one active reference the index is not coded and can only be 0.
    return refs.activeCount > 1 ? syntax_.RefIdx(mb_, list, quadrant, refs) : 0;
  }

  // For the partition that starts at `quadrant`.
  template <int kWidth, int kHeight>
  [[gnu::always_inline]] void SetRef(int list, int quadrant, int ref) {
    // The quadrants covered, as a mask relative to the first: 16x16 gives 0b1111, 16x8 gives
    // 0b0011 and 8x16 gives 0b0101. For the lower half of 16x8, with `quadrant` 2, this reaches
    // quadrants 2 and 3.
    constexpr int kQuadrants = (kWidth == 4 ? 0b0011 : 0b0001) * (kHeight == 4 ? 0b0101 : 0b0001);
    for (int i = 0; i < 4; ++i) {
      if ((kQuadrants >> i & 1) != 0) mb_.self->motion.ref[list][quadrant + i] = static_cast<int8_t>(ref);
    }
    // One bit for each list and quadrant, set where the reference is above 0: the lower 16x8 half
    // in list 1 gives 0b0011 << 6. Bits are only ever added, so the summary must be cleared before
    // each macroblock.
    mb_.self->summary.positiveRefs |=
        static_cast<uint8_t>((ref > 0 ? kQuadrants : 0) << (4 * list + quadrant));
  }

  // For the partition that starts `offset` blocks, in raster order, into `quadrant`.
  template <int kWidth, int kHeight>
  [[gnu::always_inline]] void ReadVector(int list, int quadrant, int offset) {
    const int raster = RasterOfQuadrant(quadrant) + offset;
    const int ref = mb_.self->motion.ref[list][quadrant];
    MotionVector mv{};
    // A negative reference means that the list is unused; reading a difference then would put the
    // parser out of step with the stream.
    if (ref >= 0) {
      const MotionVector predictor = H264DecPredictMv<kWidth, kHeight>(mb_, list, raster, ref);
      const MotionVector mvd = syntax_.template Mvd<kWidth, kHeight>(mb_, list, raster);
      mv = {static_cast<int16_t>(predictor.x + mvd.x), static_cast<int16_t>(predictor.y + mvd.y)};
    }
    // Stored at once, since the next partition may take this vector as a neighbour for its own
    // prediction.
    FillBlocks<kWidth, kHeight>(mb_.self->motion.mv[list], raster, mv);
  }

  Syntax& syntax_;
  const SliceParams& slice_;
  const Macroblock& mb_;
  SpatialDirect direct_;
};

}  // namespace ormix::h264
