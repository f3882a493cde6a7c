// The repository's fixtures, and the larger test streams that may lie beside it in ../shared/vectors.
#pragma once

#include <string>

#include "support/buffer.h"

namespace ormix::test {

// Empty when the file cannot be read.
Bytes ReadFile(const std::string& path);

// The path of a file under tests/data.
std::string DataPath(const std::string& name);

// The path of a file among the larger streams. Tests that need them skip when they are absent.
std::string VectorPath(const std::string& name);
bool HaveVectors();

// A row of a folder's index.tsv.
struct Vector {
  std::string path;
  uint32_t decoderType, width, height;
  std::string expect;  // "exact", "any-order", "near", a status code, or "N-pictures"
  std::string uses;

  // The path with another ending, such as ".md5".
  std::string Beside(const std::string& ending) const { return path.substr(0, path.rfind('.')) + ending; }
};

std::vector<Vector> ReadIndex(const std::string& folder);

}  // namespace ormix::test
