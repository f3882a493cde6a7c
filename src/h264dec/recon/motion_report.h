// What a host may ask to learn of a picture's motion: the refresh map and the macroblock
// information. Neither has any effect on the samples.
#pragma once

#include "h264dec/macroblock.h"
#include "h264dec/picture.h"
#include "h264dec/slice.h"

namespace ormix::h264 {

// The map has a bit for each luma sample, the leftmost lowest. It is set where the sample is intra
// or is predicted only from samples whose bits are set. The macroblock must have been predicted:
// that has waited for the reference rows.
void UpdateRefreshMap(const CurrentPicture& picture, const SliceParams& slice, const H264DecMbRecord& mb);

// Extends the map's rows of one macroblock row into its side borders.
void PadRefreshMap(const CurrentPicture& picture, int mbY);

H264DecMbInfo DescribeMb(const CurrentPicture& picture, SliceType sliceType, const H264DecMbRecord& mb);

}  // namespace ormix::h264
