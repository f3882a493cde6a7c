// The kernels of the recursive noise filter. Both members give the same pictures.
#pragma once

#include "dsp/picture.h"
#include "frame/cpu.h"

namespace ormix {

// How far a low-pass step moves from a sample towards its filtered neighbour, by their difference. Both are
// in sixteenths of a sample step.
struct Hq3dDiffTable {
  static constexpr int32_t kCentre = 4096;
  int16_t entries[2 * kCentre];
};

struct Hq3dTables {
  Hq3dDiffTable luma, chroma;
  uint8_t weights[256];  // the history's share in 128ths, by motion value
};

inline constexpr int32_t kHq3dWeightBits = 7;

// Strengths are 0 to 50.
void ImgHq3dIirFilterBuildDiffTable(int32_t strength, Hq3dDiffTable& table);
void ImgHq3dIirFilterBuildWeightTable(int32_t strength, uint8_t (&weights)[256]);

struct Hq3dMemory {
  Hq3dTables* tables;
  uint8_t* history;         // the last output
  uint8_t* work;            // Hq3dWorkBytes, at an even address
  uint8_t* previousMotion;  // the last picture's motion map, as large as a chroma plane
};

// Two motion maps and some lines.
constexpr uint64_t Hq3dWorkBytes(uint64_t width, uint64_t area) { return area / 2 + 10 * width; }

// The pictures are tight I420 with sides that are multiples of 8, and may be one.
using ImgHq3dIirFilterKernel = void (*)(ConstYuvPlanes in, YuvPlanes out, const Hq3dMemory& memory);

ImgHq3dIirFilterKernel ImgHq3dIirFilterSelectKernel(CpuFeatureFlags features);
void ImgHq3dIirFilterFrameSse2(ConstYuvPlanes in, YuvPlanes out, const Hq3dMemory& memory);

}  // namespace ormix
