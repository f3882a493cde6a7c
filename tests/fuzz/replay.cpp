// Stands in for libFuzzer: runs a fuzz target once on every file of the folders it is given.
#include <cstdio>
#include <filesystem>

#include "support/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::filesystem::is_directory(argv[i])) continue;
    for (const auto& file : std::filesystem::directory_iterator(argv[i])) {
      std::printf("%s\n", file.path().string().c_str());
      std::fflush(stdout);
      const ormix::test::Bytes input = ormix::test::ReadFile(file.path().string());
      LLVMFuzzerTestOneInput(input.data(), input.size());
      ++replayed;
    }
  }
  return replayed > 0 ? 0 : 1;
}
