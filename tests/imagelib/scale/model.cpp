/*
 * Computes the expected output of a resize one component at a time, in plain integer arithmetic.
 * ModelResize cuts the source into grids with Source, Convert runs a Pass over the whole picture
 * or its fields, and Place adds the fill and writes the result to dst. Positions are 16.16 fixed
 * point; a Pass picks its position and weight rules by method and by ssse3, since the two members
 * round differently. Reading and writing both find their bytes through TestPicture::Offset.
 */
#include "model.h"

#include <algorithm>
#include <array>

namespace ormix::test {
namespace {

bool IsPacked(uint32_t type) { return type == 422 || type == 4201; }
bool HasPairs(uint32_t type) { return type == 42012 || type == 42021; }
// Luma lines to a chroma line.
int Subsampling(uint32_t type) { return IsPacked(type) || type == 4221 ? 1 : 2; }

using Line = std::vector<uint8_t>;
using Grid = std::vector<Line>;

struct Position {
  int64_t start = 0, step = 0;

  int64_t operator()(int i) const { return start + i * step; }
};

// The last of count samples lands on distance or just short of it, as the division rounds down: 16
// samples to 24 give 15 * 65536 / 23 = 42740 a step. The test on count also keeps the divisor from
// being zero.
Position Across(int distance, int count) {
  return {0, distance > 0 && count > 1 ? int64_t{distance} * 65536 / (count - 1) : 0};
}

Position PlanePosition(int from, int to) {
  if (from < 2 || to < 2) return {};
  // If one of the top five bits of the step's fraction is set, as for 16 to 24 (42740 is 0xA6F4),
  // the span stays edge to edge. Otherwise, as for 16 to 16 with a step of exactly 65536, sampling
  // starts half a sample in and covers one sample less, ending near 14.5.
  if (Across(from - 1, to).step & 0xF800) return Across(from - 1, to);
  return {0x8000, Across(from - 2, to).step};
}

struct Arithmetic {
  int unit;
  bool roundsWeights, roundsResult;

  int Weight(int64_t position) const {
    // Rounding can reach the full unit: a fraction of 0xF000 gives 0x10000 >> 13 = 8, which takes
    // the neighbour alone, while truncation stops at 7.
    if (unit == 8) return roundsWeights ? ((position & 0xF000) + 0x1000) >> 13 : position >> 13 & 7;
    return roundsWeights ? ((position & 0xFE00) + 0x200) >> 10 : position >> 10 & 63;
  }

  uint8_t Sample(const Grid& grid, int64_t px, int64_t py, int rowShift = 16) const {
    const auto at = [&](int right, int down) {
      // rowShift only picks the row; the row weight still comes from the low 16 bits of py.
      // Neighbours past the right or bottom edge repeat the last sample.
      const Line& line = grid[std::min<size_t>((py >> rowShift) + down, grid.size() - 1)];
      return line[std::min<size_t>((px >> 16) + right, line.size() - 1)];
    };
    const int wx = Weight(px), wy = Weight(py);
    const int sum = (at(0, 0) * (unit - wx) + at(1, 0) * wx) * (unit - wy) +
                    (at(0, 1) * (unit - wx) + at(1, 1) * wx) * wy;
    return (sum + (roundsResult ? unit * unit / 2 : 0)) / (unit * unit);
  }
};

// One component of one frame or field.
struct Pass {
  Method method;
  bool ssse3;
  int srcWidth, srcHeight, dstWidth, dstHeight;  // of luma
  int columnsPerSample, srcLinesPerSample, dstLinesPerSample;
  bool packedDestination;

  uint8_t Sample(const Grid& in, int x, int y) const {
    const int srcLines = srcHeight / srcLinesPerSample, dstLines = dstHeight / dstLinesPerSample;
    const Position down = Across(srcHeight - 1, dstHeight);
    const int64_t planeX = PlanePosition(srcWidth / columnsPerSample, dstWidth / columnsPerSample)(x);
    // An odd line count gives the first field a row more than dstLines: 18 lines with halved
    // chroma make 9 chroma rows, split 5 and 4, but dstLines is then 9 / 2 = 4, so row 4 repeats
    // the position of row 3.
    const int64_t planeY = PlanePosition(srcLines, dstLines)(std::min(y, std::max(dstLines - 1, 0)));
    switch (method) {
      case Method::kMove:
        // Going to fewer chroma lines takes every second one (y * 2 / 1); going to more repeats
        // each (y * 1 / 2).
        return in.at(std::min(y * dstLinesPerSample / srcLinesPerSample, std::max(srcLines - 1, 0))).at(x);
      case Method::kNearest: return in.at((planeY + 0x8000) >> 16).at((planeX + 0x8000) >> 16);
      case Method::kPlanes: return Arithmetic{8, ssse3, true}.Sample(in, planeX, planeY);
      case Method::kFromPacked:
        return Arithmetic{ssse3 && !packedDestination ? 8 : 64, ssse3, true}.Sample(
            in, Across(srcWidth - 3, dstWidth)(x), down(y * dstLinesPerSample));
      default:
        const Position across =
            ssse3 ? Across(srcWidth / 2 - 1, dstWidth / 2) : Across(srcWidth - 1, dstWidth);
        return Arithmetic{ssse3 ? 64 : 8, ssse3, false}.Sample(in, across(x), down(y),
                                                               15 + srcLinesPerSample);
    }
  }

  Grid Run(const Grid& in, int lines) const {
    Grid out(lines, Line(dstWidth / columnsPerSample));
    for (int y = 0; y < lines; ++y) {
      for (size_t x = 0; x < out[y].size(); ++x) out[y][x] = Sample(in, static_cast<int>(x), y);
    }
    return out;
  }
};

Grid Weave(const Grid& even, const Grid& odd) {
  Grid frame;
  for (size_t y = 0; y < even.size() + odd.size(); ++y) frame.push_back((y % 2 ? odd : even)[y / 2]);
  return frame;
}

Grid Alternate(const Grid& frame, size_t parity) {
  Grid field;
  for (size_t y = parity; y < frame.size(); y += 2) field.push_back(frame[y]);
  // A one-row frame, such as the halved chroma of a two-line picture, has no odd rows and serves
  // as both fields.
  return field.empty() ? frame : field;
}

// The cut source of one component.
struct Source {
  Source(const ImgResizerParam& p, const TestPicture& picture, int component, int side) {
    const int columns = component ? 2 : 1, lines = component ? Subsampling(p.srcYuvType) : 1;
    const auto read = [&](int top, int count) {
      Grid grid(count / lines);
      for (int y = 0; y < count / lines; ++y) {
        for (int x = (p.cutLeft + side) / columns; x < (p.srcWidth - p.cutRight - side) / columns; ++x) {
          grid[y].push_back(picture.bytes[picture.Offset(component, x, top / lines + y)]);
        }
      }
      return grid;
    };
    const int height = p.srcHeight - p.cutTop - p.cutBottom;
    const bool pair = p.srcImageType == 2;
    whole = read(pair ? p.cutTop / 2 : p.cutTop, height);
    for (const int parity : {0, 1}) {
      // In a stored pair the second field starts srcHeight / 2 rows down, and each field loses
      // half of the cut: with srcHeight 16 and cutTop 4 the fields start at rows 2 and 10.
      fields[parity] =
          pair ? read((parity * p.srcHeight + p.cutTop) / 2, height / 2) : Alternate(whole, parity);
    }
  }

  Grid whole, fields[2];
};

// The destination's picture, or its two fields if they are stored apart.
std::vector<Grid> Convert(const Source& source, Pass pass, Fields fields, bool intoPair) {
  const int lines = pass.dstHeight / pass.dstLinesPerSample;
  if (fields == Fields::kWhole) return {pass.Run(source.whole, lines)};
  if (fields == Fields::kWoven) return {pass.Run(Weave(source.fields[0], source.fields[1]), lines)};
  if (fields == Fields::kDealt) {
    const Grid frame = pass.Run(source.whole, lines);
    return {Alternate(frame, 0), Alternate(frame, 1)};
  }
  // lines was taken from the full height before this, so kFirst still fills every destination line
  // from half the source.
  pass.srcHeight /= 2;
  if (fields == Fields::kFirst) return {pass.Run(source.fields[0], lines)};
  pass.dstHeight /= 2;
  const Grid first = pass.Run(source.fields[0], (lines + 1) / 2),
             second = pass.Run(source.fields[1], lines / 2);
  if (intoPair) return {first, second};
  return {Weave(first, second)};
}

void Place(const ImgResizerParam& p, const std::vector<Grid>& parts, int component, TestPicture& dst) {
  const int columns = component ? 2 : 1, lines = component ? Subsampling(p.dstYuvType) : 1;
  const auto fill = static_cast<uint8_t>(std::array{p.fillY, p.fillU, p.fillV}[component]);
  // Two parts share the bands: fillTop 12 with halved chroma puts 12 / 4 = 3 rows above each
  // field. y runs on between parts, so the second field directly follows the first.
  const int linesOfPart = lines * static_cast<int>(parts.size());
  int y = p.marginTop / lines;
  for (Grid part : parts) {
    const Line band(part[0].size(), fill);
    part.insert(part.begin(), p.fillTop / linesOfPart, band);
    part.insert(part.end(), p.fillBottom / linesOfPart, band);
    // The sides come after the top and bottom bands, so that the corners are filled too. Margins
    // are skipped, not written.
    for (Line& line : part) {
      line.insert(line.begin(), p.fillLeft / columns, fill);
      line.insert(line.end(), p.fillRight / columns, fill);
      int x = p.marginLeft / columns;
      for (const uint8_t sample : line) dst.At(component, x++, y) = sample;
      ++y;
    }
  }
}

}  // namespace

TestPicture::TestPicture(uint32_t type, int pictureWidth, int pictureHeight, int padding,
                         bool ownChromaStride, uint64_t seed)
    : yuvType(type),
      width(pictureWidth),
      height(pictureHeight),
      stride(width + padding),
      chromaStride((HasPairs(type) ? stride : stride / 2) + (ownChromaStride ? 3 : 0)),
      givesChroma(ownChromaStride) {
  const int lastLine = height / Subsampling(type) - 1;
  // Which component holds the last byte depends on the layout, so the largest of the three offsets
  // sets the size.
  bytes = Buffer::Random(1 + std::max({Offset(0, width - 1, height - 1), Offset(1, width / 2 - 1, lastLine),
                                       Offset(2, width / 2 - 1, lastLine)}),
                         seed);
}

size_t TestPicture::Offset(int component, int x, int y) const {
  if (IsPacked(yuvType)) {
    const int luma = yuvType == 422 ? 1 : 0;
    // Strides count pixels, hence two bytes each here. With 422, V sample 1 is at 4 + 2 + 1 - 1 =
    // 6 in U Y V Y U Y V Y.
    return 2 * y * stride + (component ? 4 * x + 2 * (component - 1) + 1 - luma : 2 * x + luma);
  }
  if (component == 0) return y * stride + x;
  const bool second = (component == 2) != (yuvType == 4202 || yuvType == 42021);
  const int start = stride * height + y * chromaStride;
  if (HasPairs(yuvType)) return start + 2 * x + second;
  const int planeBytes = (givesChroma ? chromaStride * height : stride * height / 2) / Subsampling(yuvType);
  return start + second * planeBytes + x;
}

ImgPicture TestPicture::Descriptor() {
  if (!givesChroma) return {.y = bytes.data(), .yStride = stride};
  return {bytes.data(), &At(1, 0, 0), &At(2, 0, 0), stride, chromaStride};
}

void ModelResize(const ImgResizerParam& p, Recipe recipe, bool ssse3, const TestPicture& src,
                 TestPicture& dst) {
  const int width = p.srcWidth - p.cutLeft - p.cutRight;
  // Dropping 8 columns a side leaves 704. Source and Pass must get the same side, or positions
  // would be computed for a width the grid does not have.
  const int side = recipe.centre704 && width == 720 ? 8 : 0;
  for (const int component : {0, 1, 2}) {
    const Pass pass{recipe.method,
                    ssse3,
                    width - 2 * side,
                    p.srcHeight - p.cutTop - p.cutBottom,
                    p.dstWidth - p.marginLeft - p.marginRight - p.fillLeft - p.fillRight,
                    p.dstHeight - p.marginTop - p.marginBottom - p.fillTop - p.fillBottom,
                    component ? 2 : 1,
                    component ? Subsampling(p.srcYuvType) : 1,
                    component ? Subsampling(p.dstYuvType) : 1,
                    IsPacked(p.dstYuvType)};
    Place(p, Convert(Source(p, src, component, side), pass, recipe.fields, p.dstImageType == 2), component,
          dst);
  }
}

}  // namespace ormix::test
