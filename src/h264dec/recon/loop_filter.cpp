// Which edges are filtered, and with which quantisers and thresholds.
#include "h264dec/recon/loop_filter.h"

#include <algorithm>

namespace ormix::h264 {
namespace {

// Table 8-16, by indexA and by indexB.
constexpr uint8_t kAlpha[kMaxQp + 1] = {0,  0,  0,  0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
                                        0,  0,  0,  4,   4,   5,   6,   7,   8,   9,   10,  12,  13,
                                        15, 17, 20, 22,  25,  28,  32,  36,  40,  45,  50,  56,  63,
                                        71, 80, 90, 101, 113, 127, 144, 162, 182, 203, 226, 255, 255};
// An index below 16 yields 0 in both tables, for alpha as for beta.
constexpr uint8_t kBeta[kMaxQp + 1] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, 2,  2,
                                       2,  3,  3,  3,  3,  4,  4,  4,  6,  6,  7,  7,  8,  8,  9,  9, 10, 10,
                                       11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18};

// Table 8-17, by indexA and strength - 1.
constexpr uint8_t kTc0[kMaxQp + 1][3] = {
    {0, 0, 0},   {0, 0, 0},    {0, 0, 0},    {0, 0, 0},   {0, 0, 0},  {0, 0, 0},  {0, 0, 0},   {0, 0, 0},
    {0, 0, 0},   {0, 0, 0},    {0, 0, 0},    {0, 0, 0},   {0, 0, 0},  {0, 0, 0},  {0, 0, 0},   {0, 0, 0},
    {0, 0, 0},   {0, 0, 1},    {0, 0, 1},    {0, 0, 1},   {0, 0, 1},  {0, 1, 1},  {0, 1, 1},   {1, 1, 1},
    {1, 1, 1},   {1, 1, 1},    {1, 1, 1},    {1, 1, 2},   {1, 1, 2},  {1, 1, 2},  {1, 1, 2},   {1, 2, 3},
    {1, 2, 3},   {2, 2, 3},    {2, 2, 4},    {2, 3, 4},   {2, 3, 4},  {3, 3, 5},  {3, 4, 6},   {3, 4, 6},
    {4, 5, 7},   {4, 5, 8},    {4, 6, 9},    {5, 7, 10},  {6, 8, 11}, {6, 8, 13}, {7, 10, 14}, {8, 11, 16},
    {9, 12, 18}, {10, 13, 20}, {11, 15, 23}, {13, 17, 25}};

// Each direction owns four bits of MbEdges::active, and the lowest of the four stands for the
// macroblock's outer edge. Clearing it leaves the three inner edges as they were.
constexpr uint32_t kLeftEdge = 1U << 4 * kVerticalEdge;
constexpr uint32_t kTopEdge = 1U << 4 * kHorizontalEdge;

PackedQp QpOf(const H264DecMbRecord& mb) {
  return PackedQp{mb.qpY} | PackedQp{mb.qpCb} << 8 | PackedQp{mb.qpCr} << 16;
}

// Averages all three quantisers at once, rounding up: 28 and 31 give (28 + 31 + 1) >> 1 = 30. A
// byte's sum is at most 51 + 51 + 1 = 103, so nothing carries into the next byte; the mask drops
// the bit that the shift brings down from the byte above.
PackedQp AverageQp(PackedQp a, PackedQp b) { return (a + b + 0x010101) >> 1 & 0x3F3F3F; }

}  // namespace

void LoopFilter::Init(const H264DecKernelTable& kernels, Column* columns) {
  kernels_ = &kernels;
  columns_ = columns;
}

void LoopFilter::StartPicture(const CurrentPicture& picture) {
  picture_ = &picture;
  rules_.field = picture.structure != kFrame;
  list1Used_ = false;
  pictureCount_ = 0;
  // What borders on a lost slice must not depend on the picture that this context decoded before.
  right_ = {};
  for (int x = 0; x < picture.widthMbs; ++x) columns_[x].bottom = {};
}

// Numbers pictures from 1 in order of first use, by the address of their luma samples. Entries for
// the same samples thus share an id, whatever their list or index. When the table is full, a new
// picture is not stored and gets 65.
PictureId LoopFilter::IdOf(const H264DecRefListEntry& entry) {
  const auto index = std::find(pictures_, pictures_ + pictureCount_, entry.y) - pictures_;
  if (index == pictureCount_ && index < kMaxPictures) pictures_[pictureCount_++] = entry.y;
  return static_cast<PictureId>(index + 1);
}

void LoopFilter::StartSlice(const SliceParams& slice) {
  enabled_ = slice.disableDeblockingIdc != 1;
  firstNeighbour_ = slice.disableDeblockingIdc == 2 ? static_cast<int32_t>(slice.firstMb) : 0;
  rules_.sliceB = slice.type == kSliceB;
  // Stays set until the next picture: a P slice may border on macroblocks of an earlier B slice,
  // whose second list then counts as well.
  list1Used_ |= rules_.sliceB;

  for (int list = 0; list < ListCount(slice.type); ++list) {
    for (int ref = 0; ref < slice.lists[list].count; ++ref) {
      // Slot 0 is left for a reference index of -1.
      rules_.pictures[list][1 + ref] = IdOf(slice.lists[list].entries[ref]);
    }
  }
  // The slice's offsets are folded in here, so the filter can look up by quantiser alone. With an
  // offset A of -6, quantiser 30 takes indexA 24 and alpha 12.
  for (int qp = 0; qp <= kMaxQp; ++qp) {
    const int indexA = std::clamp(qp + slice.filterOffsetA, 0, kMaxQp);
    const int indexB = std::clamp(qp + slice.filterOffsetB, 0, kMaxQp);
    const auto& tc0 = kTc0[indexA];
    // The leading 0 lets the strength itself index the clipping values.
    limits_[qp] = {{0, tc0[0], tc0[1], tc0[2]}, kAlpha[indexA], kBeta[indexB]};
  }
}

void LoopFilter::DeriveEdges(const H264DecMbRecord* records, int count) {
  const auto deriveStrengths = kernels_->deblockStrength[list1Used_ ? 1 : 0];
  // The first columns of this row whose left and top neighbours count.
  const int rowStart = records->mbY * picture_->widthMbs;
  // With ten columns and a first neighbour of 25, row 2 starts at 20: left edges count from column
  // 6 and no top edge does (15). In row 3 they count from columns 1 and 5.
  const int firstWithLeft = std::max(firstNeighbour_ - rowStart, 0) + 1;
  const int firstWithTop = firstNeighbour_ - rowStart + picture_->widthMbs;

  for (const H264DecMbRecord* mb = records; mb != records + count; ++mb) {
    auto& [top, edges] = columns_[mb->mbX];
    deriveStrengths(*mb, rules_, right_, top, edges);
    if (mb->mbX < firstWithLeft) edges.active &= ~kLeftEdge;
    if (mb->mbX < firstWithTop) edges.active &= ~kTopEdge;

    // Until the last two assignments, right_ and top still hold the quantisers of the left and
    // upper neighbours, so the averages must come first.
    const PackedQp qp = QpOf(*mb);
    edges.innerQp = qp;
    edges.outerQp[kVerticalEdge] = AverageQp(qp, right_.qp);
    edges.outerQp[kHorizontalEdge] = AverageQp(qp, top.qp);
    right_.qp = qp;
    top.qp = qp;
  }
}

// Uses the switch and the limits of the current slice, so a slice's macroblocks must be filtered
// before the next StartSlice().
void LoopFilter::FilterRow(const BlockSamples& row, int begin, int end) const {
  if (!enabled_) return;
  for (ptrdiff_t x = begin; x < end; ++x) {
    const MbEdges& edges = columns_[x].edges;
    if (edges.active == 0) continue;
    kernels_->deblockMb(row.At(16 * x, 0), edges, limits_, picture_->deblockChroma);
  }
}

}  // namespace ormix::h264
