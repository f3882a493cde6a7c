// The protocol of modules and decoders. A module describes itself in a constant ModuleInfo and writes its
// operations with typed arguments; MakeModuleOps or MakeDecoderOps turns both into the table that the frame
// calls through.
#pragma once

#include <cstdint>
#include <span>
#include <tuple>
#include <utility>

#include "frame/status.h"
#include "frame/video_manage.h"
#include "ormix/ormix.h"

namespace ormix {

// What analyzeerrorcode answers besides kOk. Neither reaches a host.
inline constexpr Status kCodeNotInTable = 0xE0000001;
inline constexpr Status kTextDoesNotFit = 0xE0000002;

using OpenOp = Status (*)(void** handle, void* param, VideoManageHandle* mem);
using HandleOp = Status (*)(void* handle, void* first, void* second, void* third);
using CloseOp = Status (*)(void* handle);
using GetVersionOp = Status (*)(char* buffer, int32_t length, uint32_t* textLength);
using AnalyzeOp = Status (*)(Status code, int32_t length, char* buffer);
using DebugOp = Status (*)(void* handle, const char* command);
using GetMemSizeOp = Status (*)(void* param, uint32_t* bytes);

struct ImgModuleOps {
  OpenOp open;
  HandleOp process;
  CloseOp close;
  HandleOp setparam;
  GetVersionOp getversion;
  HandleOp getstatus;
  AnalyzeOp analyzeerrorcode;
  DebugOp debug;
  GetMemSizeOp getmemsize;
};

struct VidDecOps {
  OpenOp open;
  HandleOp process;
  CloseOp close;
  HandleOp setparam;
  GetVersionOp getversion;
  HandleOp getstatus;
  DebugOp debug;
  AnalyzeOp analyzeerrorcode;
  GetMemSizeOp getmemsize;
};

// A registry entry. The markers at a registry's ends have type id 0 and no operations.
template <class Ops>
struct ModuleRecord {
  uint64_t typeId;
  const Ops* ops;
  const char* name;
};
using ImgModuleRecord = ModuleRecord<ImgModuleOps>;
using VidDecRecord = ModuleRecord<VidDecOps>;

struct StatusText {
  Status code;
  const char* text;
};

// Makes a StatusText of each entry of a public header's status list.
#define ORMIX_STATUS_TEXT(name, code) {code, #name},

// Completes a version text with the date and time at which the module's own file is compiled.
#define ORMIX_VERSION_TEXT(head) head ", Compile time: " __DATE__ " " __TIME__ ".\n"

struct ModuleInfo {
  const char* version;
  std::span<const StatusText> texts;
  Status versionNoBuffer;
  Status versionNoLength = versionNoBuffer;
  Status versionTooShort;
  Status analyzeNoBuffer = kTextDoesNotFit;  // the decoders have no code for it
  AnalyzeOp analyzeOthers = nullptr;         // a wrapper's sub-module
};

Status ModuleGetVersion(const ModuleInfo& info, char* buffer, int32_t length, uint32_t* textLength);
Status ModuleAnalyzeErrorCode(const ModuleInfo& info, Status code, int32_t length, char* buffer);
Status ImgModuleDebugNop(void* handle, const char* command);

// The getmemsize of a module that needs the same pool for every record.
template <uint32_t kBytes>
Status FixedMemSize(const void* /*param*/, uint32_t* bytes) {
  *bytes = kBytes;
  return kOk;
}

// The untyped forms of typed operations.
namespace untyped {

// Calls op with as many of the pointers as it takes, each converted to the type it takes.
template <class... Taken, class... Given>
Status Call(Status (*op)(Taken...), Given... given) {
  const std::tuple<Given...> arguments{given...};
  return [&]<size_t... I>(std::index_sequence<I...>) {
    return op(static_cast<Taken>(std::get<I>(arguments))...);
  }
  (std::index_sequence_for<Taken...>{});
}

template <auto Op, class... Given>
Status Forward(Given... given) {
  return Call(Op, given...);
}

template <class Handle, class Param>
Status CallOpen(Status (*op)(Handle**, Param*, VideoManageHandle*), void** out, void* param,
                VideoManageHandle* mem) {
  Handle* handle = nullptr;
  ORMIX_TRY(op(out ? &handle : nullptr, static_cast<Param*>(param), mem));
  *out = handle;
  return kOk;
}

template <auto Op>
Status Open(void** out, void* param, VideoManageHandle* mem) {
  return CallOpen(Op, out, param, mem);
}

template <const ModuleInfo& kInfo>
Status GetVersion(char* buffer, int32_t length, uint32_t* textLength) {
  return ModuleGetVersion(kInfo, buffer, length, textLength);
}

template <const ModuleInfo& kInfo>
Status Analyze(Status code, int32_t length, char* buffer) {
  return ModuleAnalyzeErrorCode(kInfo, code, length, buffer);
}

template <class Ops, const ModuleInfo& kInfo, auto OpenFn, auto Process, auto Close, auto SetParam,
          auto GetStatus, auto GetMemSize, auto Debug>
constexpr Ops MakeOps() {
  Ops ops{};
  ops.open = Open<OpenFn>;
  ops.process = Forward<Process>;
  ops.close = Forward<Close>;
  ops.setparam = Forward<SetParam>;
  ops.getversion = GetVersion<kInfo>;
  ops.getstatus = Forward<GetStatus>;
  ops.analyzeerrorcode = Analyze<kInfo>;
  ops.debug = Forward<Debug>;
  ops.getmemsize = Forward<GetMemSize>;
  return ops;
}

}  // namespace untyped

template <const ModuleInfo& kInfo, auto Open, auto Process, auto Close, auto SetParam, auto GetStatus,
          auto GetMemSize, auto Debug = ImgModuleDebugNop>
constexpr ImgModuleOps MakeModuleOps() {
  return untyped::MakeOps<ImgModuleOps, kInfo, Open, Process, Close, SetParam, GetStatus, GetMemSize,
                          Debug>();
}

template <const ModuleInfo& kInfo, auto Open, auto Process, auto Close, auto SetParam, auto GetStatus,
          auto GetMemSize>
constexpr VidDecOps MakeDecoderOps() {
  return untyped::MakeOps<VidDecOps, kInfo, Open, Process, Close, SetParam, GetStatus, GetMemSize,
                          ImgModuleDebugNop>();
}

}  // namespace ormix
