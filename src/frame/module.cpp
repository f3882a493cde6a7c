// The operations that are the same in every module.
#include "frame/module.h"

#include <algorithm>
#include <cstring>

namespace ormix {

// Answers version and error-text queries from a module's ModuleInfo, which MakeOps binds into the
// operation table. A text is copied, with its terminator, only after the checks pass.
Status ModuleGetVersion(const ModuleInfo& info, char* buffer, int32_t length, uint32_t* textLength) {
  if (!buffer) return info.versionNoBuffer;
  if (!textLength) return info.versionNoLength;
  // The minimum is fixed, however short the text is.
  if (length < IMG_TEXT_BYTES) return info.versionTooShort;

  const size_t bytes = std::strlen(info.version);
  std::memcpy(buffer, info.version, bytes + 1);
  *textLength = static_cast<uint32_t>(bytes);
  return kOk;
}

Status ModuleAnalyzeErrorCode(const ModuleInfo& info, Status code, int32_t length, char* buffer) {
  if (!buffer) return info.analyzeNoBuffer;
  const auto entry =
      std::find_if(info.texts.begin(), info.texts.end(), [&](const StatusText& t) { return t.code == code; });
  if (entry == info.texts.end()) {
    // A wrapper passes codes it does not know to its sub-module.
    return info.analyzeOthers ? info.analyzeOthers(code, length, buffer) : kCodeNotInTable;
  }

  const size_t bytes = std::strlen(entry->text) + 1;
  // The terminator counts: a text of 10 characters needs a length of 11.
  if (length < static_cast<int32_t>(bytes)) return kTextDoesNotFit;
  std::memcpy(buffer, entry->text, bytes);
  return kOk;
}

Status ImgModuleDebugNop(void* /*handle*/, const char* /*command*/) { return kOk; }

}  // namespace ormix
