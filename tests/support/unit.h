// Units and memory managers that close themselves.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "frame/cpu.h"
#include "frame/module.h"
#include "frame/registry.h"

namespace ormix::test {

// A unit behind the exported functions.
class Unit {
 public:
  template <class Param>
  Unit(uint32_t typeId, const Param& param) : openStatus_(ImageUnitOpen(&unit_, &param, nullptr, typeId)) {}
  ~Unit() {
    if (!unit_ || ImageUnitClose(unit_) == kOk) return;
    std::fputs("a unit failed to close\n", stderr);
    std::abort();
  }
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  Status OpenStatus() const { return openStatus_; }
  Status Process(const void* first, const void* second = nullptr, const void* third = nullptr) {
    return ImageUnitProcess(unit_, const_cast<void*>(first), const_cast<void*>(second),
                            const_cast<void*>(third));
  }
  Status SetParam(const void* param) {
    return ImageUnitSetParam(unit_, const_cast<void*>(param), nullptr, nullptr);
  }
  Status GetStatus(void* status) { return ImageUnitGetStatus(unit_, status, nullptr, nullptr); }
  Status Debug(const char* command) { return ImageUnitDebug(unit_, command); }

 private:
  ImageUnitHandle* unit_ = nullptr;
  Status openStatus_;
};

// What a module's getmemsize answers; 0 if it refuses the record.
inline uint32_t MemSize(uint32_t typeId, const void* param = nullptr) {
  uint32_t bytes = 0;
  return FindModule(kImgRegistry, typeId)->getmemsize(const_cast<void*>(param), &bytes) == kOk ? bytes : 0;
}

// For opening a module or a decoder from inside.
class Manager {
 public:
  explicit Manager(uint32_t poolSize) {
    const VideoManageOpenParam param{{}, poolSize};
    VideoManageOpen(&mem_, &param);
  }
  ~Manager() { VideoManageClose(mem_); }
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  operator VideoManageHandle*() const { return mem_; }

 private:
  VideoManageHandle* mem_ = nullptr;
};

// Sets the memory manager's mode variable while it lives; "1" is the debug mode.
class MemoryMode {
 public:
  explicit MemoryMode(const char* value = "1") { Set(value); }
  ~MemoryMode() { Set(""); }

 private:
  static void Set(const char* value) {
#ifdef _WIN32
    _putenv_s("ZNT_VideoManage_MODE", value);
#else
    setenv("ZNT_VideoManage_MODE", value, 1);
#endif
  }
};

// Feature words that select the plain, the SSE2 and (where this processor has them) the SSSE3 members.
inline constexpr CpuFeatureFlags kPlainFeatures = kCpuValid;
inline constexpr CpuFeatureFlags kSse2Features = kCpuValid | kCpuMmx | kCpuSse | kCpuSseUsable | kCpuSse2;
inline constexpr CpuFeatureFlags kSsse3Features = kSse2Features | kCpuSse3 | kCpuSsse3;

inline std::vector<CpuFeatureFlags> FeatureLevels() {
  if (CpuGetFeatures() & kCpuSsse3) return {kPlainFeatures, kSse2Features, kSsse3Features};
  return {kPlainFeatures, kSse2Features};
}

}  // namespace ormix::test
