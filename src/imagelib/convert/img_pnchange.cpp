// IMG_PN_CHANGE: converts D1 pictures between 480 and 576 lines by adding or dropping lines.
#include "frame/handle.h"
#include "frame/module.h"
#include "imagelib/convert/d1.h"
#include "imagelib/convert/pnchange_kernels.h"
#include "ormix/convert.h"

namespace ormix {
namespace {

// Converts between NTSC and PAL line counts from an input to an output buffer. Open and SetParam
// accept a record in two stages: CheckFields tests the values and how they agree, then
// CheckConversion tests whether a kernel exists for that combination. Commit stores the record and
// picks the kernel by direction. Process turns the stored record into a PnChangeShape for each
// call and hands it over with the two buffers. Process must therefore follow a successful Open,
// and it uses the settings of the last accepted SetParam.
constexpr StatusText kTexts[] = {ORMIX_PNCHANGE_STATUS(ORMIX_STATUS_TEXT)};

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("ImagePNChange Version: imagelib_v300.pnchange.001"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_PNCHANGE_SELF_GET_VERSION_POINTER,
    .versionNoLength = ERR_IMG_PNCHANGE_SELF_GET_VERSION_VERLEN_POINTER,
    .versionTooShort = ERR_IMG_PNCHANGE_SELF_VERSION_BUFLEN_TOO_SHORT,
    .analyzeNoBuffer = ERR_IMG_PNCHANGE_SELF_ANALYZE_ERROR_CODE_HANDLE,
};

// PoolBytes() of these rules also answers the memory size query, so a change of size here reaches
// the callers that ask for it.
constexpr HandleRules kRules{
    .bytes = 152,
    .alignment = 8,
    .noMemory = ERR_IMG_PNCHANGE_SELF_HANDLE_MEM_MALLOC,
    .noScratch = ERR_IMG_PNCHANGE_SELF_MALLOC_FAST_SCRATCH,
    .noDmaHandle = ERR_IMG_PNCHANGE_SELF_GET_DMA_HANDLE,
    .closeNoHandle = ERR_IMG_PNCHANGE_SELF_CLOSE_POINTER,
    .closeNoManager = ERR_IMG_PNCHANGE_SELF_CLOSE_MEM_POINTER,
};

struct ImgPnChangeHandle {
  VideoManageHandle* mem;
  ImgKernelWork work;
  ImgPnChangeKernel kernel;
  ImgPnChangeParam param;
};

Status CheckFields(const ImgPnChangeParam& p) {
  const bool planar = p.srcYuvType == IMG_YUV_I420;
  // Field pairs are accepted for I420 alone; UYVY has to be a frame on both sides.
  const auto isImageType = [&](uint32_t type) {
    return type == IMG_IMAGE_FRAME || (type == IMG_IMAGE_FIELD_PAIR && planar);
  };
  // The widths are checked one by one here, so 720 to 704 passes this stage and is refused later
  // by CheckConversion.
  if (!IsOneOf(p.srcWidth, kD1Width, kNarrowD1Width))
    return ERR_IMG_PNCHANGE_SELF_SRCWIDTH_UNEQUAL_TO_D1_WIDTH;
  if (!IsOneOf(p.dstWidth, kD1Width, kNarrowD1Width))
    return ERR_IMG_PNCHANGE_SELF_DSTWIDTH_UNEQUAL_TO_D1_WIDTH;
  if (!IsD1Height(p.srcHeight)) return ERR_IMG_PNCHANGE_SELF_SRCHEIGHT_UNEQUAL_TO_D1_HEIGHT;
  if (!IsD1Height(p.dstHeight)) return ERR_IMG_PNCHANGE_SELF_DSTHEIGHT_UNEQUAL_TO_D1_HEIGHT;
  if (p.srcYuvType != p.dstYuvType) return ERR_IMG_PNCHANGE_SELF_SRCYUVTYPE_UNEQUAL_TO_DSTYUVTYPE;
  if (!IsOneOf(p.srcYuvType, IMG_YUV_I420, IMG_YUV_UYVY)) return ERR_IMG_PNCHANGE_SELF_SRCYUVTYPE_ILLEGAL;
  if (p.srcYStride < p.srcWidth) return ERR_IMG_PNCHANGE_SELF_SRCYSTRIDE_ILLEGAL;
  // The chroma strides are tested for I420 only, as packed UYVY has no separate chroma planes.
  if (planar && p.srcUvStride != p.srcYStride / 2) return ERR_IMG_PNCHANGE_SELF_SRCUVSTRIDE_ILLEGAL;
  if (p.dstYStride < p.dstWidth) return ERR_IMG_PNCHANGE_SELF_DSTYSTRIDE_ILLEGAL;
  if (planar && p.dstUvStride != p.dstYStride / 2) return ERR_IMG_PNCHANGE_SELF_DSTUVSTRIDE_ILLEGAL;
  if (!isImageType(p.srcImageType)) return ERR_IMG_PNCHANGE_SELF_SRCIMAGETYPE_UNEQUAL_TO_FIELD_FORMAT;
  if (!isImageType(p.dstImageType)) return ERR_IMG_PNCHANGE_SELF_DSTIMAGETYPE_UNEQUAL_TO_FIELD_FORMAT;
  // Together with the next two checks this leaves two cases, NTSC to PAL and PAL to NTSC. Two
  // equal illegal values are reported as equal, not as illegal.
  if (p.srcTvFormat == p.dstTvFormat) return ERR_IMG_PNCHANGE_SELF_SRCTVFORMAT_EQUAL_TO_DSTTVFORMAT;
  if (!IsTvFormat(p.srcTvFormat)) return ERR_IMG_PNCHANGE_SELF_SRCTVFORMAT_ILLEGAL;
  if (!IsTvFormat(p.dstTvFormat)) return ERR_IMG_PNCHANGE_SELF_DSTTVFORMAT_ILLEGAL;
  if (!IsOneOf(p.bufferUse, IMG_PN_TWO_BUFFERS, IMG_PN_ONE_BUFFER))
    return ERR_IMG_PNCHANGE_SELF_BUFFER_USE_ILLEGAL;
  // The earlier test accepted either height; this one ties it to the format, so 576 lines marked
  // NTSC fail with the same code. It has to follow the format checks, because LinesOf takes an
  // unknown format as NTSC.
  if (p.srcHeight != LinesOf(p.srcTvFormat)) return ERR_IMG_PNCHANGE_SELF_SRCHEIGHT_UNEQUAL_TO_D1_HEIGHT;
  if (p.dstHeight != LinesOf(p.dstTvFormat)) return ERR_IMG_PNCHANGE_SELF_DSTHEIGHT_UNEQUAL_TO_D1_HEIGHT;
  return kOk;
}

// Whether the kernels can carry out a record whose fields are good.
Status CheckConversion(const ImgPnChangeParam& p) {
  // UYVY may go in both directions as long as the width stays the same.
  const bool sameWidth = p.srcWidth == p.dstWidth;
  if (p.srcYuvType == IMG_YUV_UYVY)
    return sameWidth ? kOk : ERR_IMG_PNCHANGE_SELF_DSTWIDTH_UNEQUAL_TO_D1_WIDTH;

  const bool oneBuffer = p.bufferUse == IMG_PN_ONE_BUFFER;
  // For I420 each buffer mode has one direction: one buffer goes from PAL to NTSC, two buffers
  // from NTSC to PAL. A change of width ends up here too and gets the same code as a wrong
  // direction.
  if (!sameWidth || p.srcTvFormat != (oneBuffer ? IMG_TV_PAL : IMG_TV_NTSC)) {
    return oneBuffer ? ERR_IMG_PNCHANGE_SELF_YUV420_ONE_BUFFER_N_TO_P_UNREALIZED
                     : ERR_IMG_PNCHANGE_SELF_YUV420_TWO_BUFFER_P_TO_N_UNREALIZED;
  }
  // The shape given to the kernel carries a width but no stride, so I420 source lines must follow
  // each other without padding. CheckFields has already tied the chroma stride to half of this
  // one.
  if (p.srcYStride != p.srcWidth) return ERR_IMG_PNCHANGE_SELF_SRCYSTRIDE_ILLEGAL;
  if (!oneBuffer && p.dstYStride != p.dstWidth) return ERR_IMG_PNCHANGE_SELF_DSTYSTRIDE_ILLEGAL;
  return kOk;
}

// The order matters: CheckConversion takes whatever is not UYVY as I420 and compares the source
// format with a single value, which is sound only after CheckFields has limited both.
Status CheckParam(const ImgPnChangeParam& p) {
  ORMIX_TRY(CheckFields(p));
  return CheckConversion(p);
}

Status Commit(ImgPnChangeHandle& handle, const ImgPnChangeParam& p) {
  const ImgPnChangeKernelTable& kernels = PatchedKernels<ImgPnChangeSelectKernels>();
  // The source format settles the direction, since CheckFields has made sure that the destination
  // has the other one.
  handle.kernel = p.srcTvFormat == IMG_TV_NTSC ? kernels.ntscToPal : kernels.palToNtsc;
  handle.param = p;
  return kOk;
}

Status ImgPnChangeOpen(ImgPnChangeHandle** out, const ImgPnChangeParam* param, VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_PNCHANGE_SELF_INIT_POINTER;
  // The record is checked before any handle is taken, so a refusal leaves nothing to release.
  ORMIX_TRY(CheckParam(*param));
  return TakeHandle<kRules>(out, mem, [&](ImgPnChangeHandle& handle) { return Commit(handle, *param); });
}

Status ImgPnChangeProcess(const ImgPnChangeHandle* handle, const ImgPnChangeBuffers* buffers,
                          const void* unused) {
  if (!handle || !buffers || !unused) return ERR_IMG_PNCHANGE_SELF_INPUT_POINTER;
  if (!buffers->input) return ERR_IMG_PNCHANGE_SELF_INPUT_DATA_POINTER;
  // Both pointers are required in one-buffer mode as well.
  if (!buffers->output) return ERR_IMG_PNCHANGE_SELF_OUTPUT_DATA_POINTER;

  const ImgPnChangeParam& p = handle->param;
  // The last value is the number of fields in the source: 2 for a field pair and 1 for a frame,
  // which UYVY always is.
  const PnChangeShape shape{p.srcWidth, p.srcYuvType == IMG_YUV_UYVY,
                            p.srcImageType == IMG_IMAGE_FIELD_PAIR ? 2 : 1};
  handle->kernel(buffers->input, buffers->output, shape);
  return kOk;
}

Status ImgPnChangeClose(ImgPnChangeHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgPnChangeSetParam(ImgPnChangeHandle* handle, const ImgPnChangeParam* param) {
  if (!handle || !param) return ERR_IMG_PNCHANGE_SELF_SETPARAM_POINTER;
  // On failure the old kernel and record stay in force. On success the direction may change, so
  // the next Process can need buffers of other sizes.
  ORMIX_TRY(CheckParam(*param));
  return Commit(*handle, *param);
}

Status ImgPnChangeGetStatus(const ImgPnChangeHandle* handle, ImgPnChangeParam* status) {
  if (!handle || !status) return ERR_IMG_PNCHANGE_SELF_STATUS_POINTER;
  *status = handle->param;
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgPnChangeOpen, ImgPnChangeProcess, ImgPnChangeClose, ImgPnChangeSetParam,
                  ImgPnChangeGetStatus, FixedMemSize<kRules.PoolBytes()>>();

}  // namespace

// Without extern this const object would have internal linkage, and no other file could refer to
// it.
extern constinit const ImgModuleRecord kImgPnChangeRecord{IMG_PN_CHANGE, &kOps, "IMG_PN_CHANGE"};

}  // namespace ormix
