/*
 * Loads fixture files whole and turns a folder's index.tsv into rows whose paths already include
 * the folder. A file that cannot be opened gives an empty result and no error, so a caller has to
 * check for that itself.
 */
#include "support/files.h"

#include <fstream>
#include <sstream>

namespace ormix::test {

Bytes ReadFile(const std::string& path) {
  // Opening at the end lets tellg give the size; the read then has to seek back to the start.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return {};
  Bytes bytes(static_cast<size_t>(file.tellg()));
  file.seekg(0).read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

std::string DataPath(const std::string& name) { return ORMIX_SOURCE_DIR "/tests/data/" + name; }

std::string VectorPath(const std::string& name) { return ORMIX_SOURCE_DIR "/../shared/vectors/" + name; }

bool HaveVectors() { return std::ifstream(VectorPath("bench/index.tsv")).good(); }

std::vector<Vector> ReadIndex(const std::string& folder) {
  std::vector<Vector> vectors;
  std::ifstream index(folder + "/index.tsv");
  std::string line;
  std::getline(index, line);  // the headings
  while (std::getline(index, line)) {
    std::istringstream fields(line);
    Vector vector;
    // std::ws eats the separator, so that the getline below takes the rest of the row, spaces
    // included.
    fields >> vector.path >> vector.decoderType >> vector.width >> vector.height >> vector.expect >> std::ws;
    std::getline(fields, vector.uses);
    vector.path = folder + "/" + vector.path;
    vectors.push_back(vector);
  }
  return vectors;
}

}  // namespace ormix::test
