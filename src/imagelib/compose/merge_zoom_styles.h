// The zoom styles of IMG_MERGE_ZOOM, as records for the resizer.
#pragma once

#include "dsp/plane.h"
#include "ormix/compose.h"
#include "ormix/scale.h"

namespace ormix {

// Replaces IMG_MERGE_ZOOM_AUTO by the style that it means in this cell.
void ImgMergeZoomResolveStyle(ImgMergeZoomInput& input, Rect cell);

// The record that scales a checked and resolved input into its cell; for a field-pair background, one field
// of it.
ImgResizerParam ImgMergeZoomResizerParam(const ImgMergeZoomParam& background, const ImgMergeZoomInput& input,
                                         Rect cell);

}  // namespace ormix
