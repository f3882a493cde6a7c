// IMG_BANNER_LOGO: draws up to 36 banners and 36 moving logos, each through an instance of its own module.
#include "imagelib/overlay/img_bannerlogo.h"

#include <algorithm>
#include <cstring>

#include "frame/handle.h"
#include "imagelib/overlay/background.h"
#include "imagelib/overlay/img_banner.h"
#include "imagelib/overlay/img_logo.h"
#include "imagelib/overlay/logo_motion.h"

namespace ormix {

// Keeps a set of logos and banners and draws them over pictures, moving the logos as it goes. A
// new record is first checked in full, then missing instances are opened, and only then are the
// logo states, the banners and the background replaced. PlanLogo decides whether a logo starts
// anew or carries on with its motion. Processing advances the enabled logos through StepLogo,
// whose phase decides what is drawn at that index, so it changes the handle and the order of
// pictures matters.
constexpr int32_t kMaxItems = IMG_BANNER_LOGO_MAX_ITEMS;

// Instances stay open when a count shrinks, because the pool takes nothing back.
struct ImgBannerLogoHandle {
  VideoManageHandle* mem;
  ImgLogoHandle* logo[kMaxItems];  // null only while its state has never been enabled
  ImgBannerHandle* banner[kMaxItems];
  ImgBannerLogoItemState state[kMaxItems];
  // Width 0 means that no record has been accepted so far, since accepted widths are at least 1.
  Background background;
  int32_t logoCount, bannerCount;
  OverlayKind kind;

  // Watermark instances keep the record's banner count but draw none, so loops over banners take
  // their limit from here.
  int32_t DrawnBanners(int32_t count) const { return kind == OverlayKind::kLogo ? count : 0; }

  // Walks the whole arrays and not just the current counts, because instances beyond a reduced
  // count are still open. A failed close does not stop the others, and the first error is the one
  // returned.
  Status ReleaseParts() const {
    Status first = kOk;
    const auto note = [&](Status status) { first = first == kOk ? status : first; };
    for (ImgBannerHandle* instance : banner) note(instance ? ImgBannerClose(instance) : kOk);
    for (ImgLogoHandle* instance : logo) note(instance ? ImgLogoClose(instance) : kOk);
    return first;
  }
};

namespace {

constexpr StatusText kTexts[] = {ORMIX_BANNERLOGO_STATUS(ORMIX_STATUS_TEXT)};

Status AnalyzeItemCode(Status code, int32_t length, char* buffer) {
  // Relies on the order of the code ranges: up to ERR_IMG_LOGO_END the logo module explains the
  // code, above it the banner module.
  return code <= ERR_IMG_LOGO_END ? ImgLogoAnalyzeErrorCode(code, length, buffer)
                                  : ImgBannerAnalyzeErrorCode(code, length, buffer);
}

constexpr ModuleInfo kInfo{
    .version = ORMIX_VERSION_TEXT("BannerLogo Version: imagelib_v300.BannerLogo.008"),
    .texts = kTexts,
    .versionNoBuffer = ERR_IMG_BANNERLOGO_VER_POINTER,
    .versionTooShort = ERR_IMG_BANNERLOGO_BUFFERLEN,
    .analyzeNoBuffer = ERR_IMG_BANNERLOGO_ANALYZE_ERROR_CODE_HANDLE,
    .analyzeOthers = AnalyzeItemCode,
};

constexpr HandleRules kRules{
    .bytes = 8680,
    .alignment = 8,
    .noMemory = ERR_IMG_BANNERLOGO_MALLOC_MEMORY,
    .closeNoHandle = ERR_IMG_BANNERLOGO_CLOSE_HANDLE,
    .closeNoManager = ERR_IMG_BANNERLOGO_CLOSE_MEMHANDLE,
    .closeFreeFailed = ERR_IMG_BANNERLOGO_FREE_MEMORY,
};
// The 36 logos and banners take 36 * (1224 + 112) = 48096 bytes, which leaves 8688 of the 56784
// for the handle. All of it is counted, however few items a record has.
static_assert(kRules.PoolBytes() + kMaxItems * (kLogoMemSize + kBannerMemSize) == kBannerLogoMemSize);

Background BackgroundOf(const ImgBannerLogoParam& p) {
  return {p.bgWidth, p.bgHeight, p.imageType, p.interlaceMode, p.yuvType};
}

Status CheckItem(const ImgBannerLogoItem& item, const ImgBannerLogoParam& p) {
  if (!item.image || !item.bgWeight) return ERR_IMG_BANNERLOGO_LOGO_DATA;
  if (item.refWidth < 1) return ERR_IMG_BANNERLOGO_REF_WIDTH;
  if (item.refHeight < 1) return ERR_IMG_BANNERLOGO_REF_HEIGHT;
  const Ratio across{p.bgWidth, item.refWidth}, down{p.bgHeight, item.refHeight};
  const int64_t width = across.Exact(item.windowWidth), height = down.Exact(item.windowHeight);
  if (width < 1) return ERR_IMG_BANNERLOGO_WINDOW_WIDTH;
  if (height < 1) return ERR_IMG_BANNERLOGO_WINDOW_HEIGHT;
  // At least one column must stay inside the background. A window 100 wide on a background of 720
  // may start anywhere from -99, where only its last column shows, to 719.
  if (!InRange(across.Exact(item.windowLeft), 1 - width, p.bgWidth - 1)) {
    return ERR_IMG_BANNERLOGO_WINDOW_LEFT;
  }
  if (!InRange(down.Exact(item.windowTop), 1 - height, p.bgHeight - 1)) return ERR_IMG_BANNERLOGO_WINDOW_TOP;
  return kOk;
}

Status CheckParam(const ImgBannerLogoParam& p) {
  if (p.bgWidth < 1 || p.bgHeight < 1) return ERR_IMG_BANNERLOGO_IMAGE_PARAM;
  if (!IsOneOf(p.yuvType, IMG_YUV_I420, IMG_YUV_NV12, IMG_YUV_UYVY, IMG_YUV_YUYV)) {
    return ERR_IMG_BANNERLOGO_IMAGE_YUVTYPE;
  }
  // Field pairs are refused for YUYV only; the other three formats may use them.
  if (p.yuvType == IMG_YUV_YUYV && p.imageType == IMG_IMAGE_FIELD_PAIR) {
    return ERR_IMG_BANNERLOGO_YUYV_NOT_SUPPORT_FIELD;
  }
  if (!IsImageType(p.imageType)) return ERR_IMG_BANNERLOGO_IMAGE_IMAGETYPE;
  // Both counts are bounded before they are added or used as indices. Either may be 0, but not
  // both.
  if (!InRange(p.logoCount, 0, kMaxItems) || !InRange(p.bannerCount, 0, kMaxItems) ||
      p.logoCount + p.bannerCount == 0) {
    return ERR_IMG_BANNERLOGO_LOGO_NUM;
  }
  // Banners are not looked at here, because whether they matter depends on the kind, which
  // CheckInstances knows.
  for (int32_t i = 0; i < p.logoCount; ++i) ORMIX_TRY(CheckItem(p.logos[i], p));
  return kOk;
}

// What a record asks of one logo.
struct LogoUpdate {
  Status status;
  // With restart the state is rebuilt from the record, without it the old state goes on. Either
  // way enable is the flag that the state ends up with.
  bool restart, enable;
};

// Changes nothing, so the checking, opening and applying steps can each ask again and get the same
// answer, as long as the state of this logo and the background are still the old ones.
LogoUpdate PlanLogo(const ImgBannerLogoHandle& handle, const ImgBannerLogoParam& p, int32_t i) {
  const ImgBannerLogoItem& item = p.logos[i];
  const ImgBannerLogoItemState& state = handle.state[i];
  const Background& old = handle.background;
  const bool opening = old.width == 0;  // no record has been accepted yet
  // interlaceMode is not part of this comparison.
  const bool sameBackground = p.bgWidth == old.width && p.bgHeight == old.height &&
                              p.yuvType == old.yuvType && p.imageType == old.imageType;

  if (const ImgBannerLogoEnableExt* ext = item.enableExt; ext && ext->tag == IMG_BANNER_LOGO_ENABLE_TAG) {
    // A tagged extension takes over the decision. The first record, or a nonzero apply, restarts
    // the logo with the given flag, even if that flag disables it.
    if (opening || ext->apply != 0) return {kOk, true, ext->enable != 0};
    // With apply 0 the logo goes on as it was and the rest of its item is ignored. Its state was
    // scaled for the old background, so an enabled logo cannot survive a change of background,
    // while a disabled one can.
    return {state.enable && !sameBackground ? ERR_IMG_BANNERLOGO_SET_ENABLE : kOk, false, state.enable};
  }
  // Without the extension, sending the same item again does not disturb a running motion. A
  // changed item, or a motion that has run out, starts from the beginning. Watermarks are also
  // compared by fgWeight.
  const bool same = sameBackground && IsSameLogo(state, item, BackgroundOf(p)) &&
                    (handle.kind == OverlayKind::kLogo || state.logo.fgWeight == item.fgWeight);
  return {kOk, !same || state.HasRunOut(), true};
}

// The item's reference size is positive.
ImgBannerParam ScaleBanner(const ImgBannerItem& item, const ImgBannerLogoParam& p) {
  const Ratio across{p.bgWidth, item.fgRefWidth}, down{p.bgHeight, item.fgRefHeight};
  // The background size is also given as the reference size, so EffectiveRect gets ratio 1 and
  // does not scale a second time. A negative corner moves to 0 while the size stays as it is.
  return {across(item.fgWidth),
          down(item.fgHeight),
          std::max(down(item.fgTop), 0),
          std::max(across(item.fgLeft), 0),
          p.bgWidth,
          p.bgHeight,
          item.red,
          item.green,
          item.blue,
          item.alpha,
          p.bgWidth,
          p.bgHeight,
          p.imageType,
          p.interlaceMode,
          p.yuvType};
}

// What the instances would answer.
Status CheckInstances(const ImgBannerLogoHandle& handle, const ImgBannerLogoParam& p) {
  // A dry run over the new record, made before any state changes.
  for (int32_t i = 0; i < p.logoCount; ++i) {
    const LogoUpdate update = PlanLogo(handle, p, i);
    ORMIX_TRY(update.status);
    // A logo that carries on keeps parameters that were accepted earlier, so only restarts are
    // checked.
    if (update.restart) {
      ORMIX_TRY(ImgLogoCheckParam(handle.kind, ImgBannerLogoScaleItem(p.logos[i], BackgroundOf(p)).logo));
    }
  }
  for (int32_t i = 0; i < handle.DrawnBanners(p.bannerCount); ++i) {
    // ScaleBanner needs positive reference sizes, so these tests come before the call.
    if (p.banners[i].fgRefWidth < 1) return ERR_IMG_BANNERLOGO_REF_WIDTH;
    if (p.banners[i].fgRefHeight < 1) return ERR_IMG_BANNERLOGO_REF_HEIGHT;
    ORMIX_TRY(ImgBannerAccepts(ScaleBanner(p.banners[i], p)));
  }
  return kOk;
}

// Nothing draws with a new instance yet, so running out of memory here changes no picture.
Status OpenInstances(ImgBannerLogoHandle& handle, const ImgBannerLogoParam& p) {
  for (int32_t i = 0; i < p.logoCount; ++i) {
    // Open instances are used again, including those left by a larger count. A logo that does not
    // restart needs none: at a new index with apply 0 it stays disabled and is never drawn.
    if (handle.logo[i] || !PlanLogo(handle, p, i).restart) continue;
    const ImgLogoParam logo = ImgBannerLogoScaleItem(p.logos[i], BackgroundOf(p)).logo;
    ORMIX_TRY(ImgLogoOpenAs(handle.kind, &handle.logo[i], &logo, handle.mem));
  }
  for (int32_t i = 0; i < handle.DrawnBanners(p.bannerCount); ++i) {
    const ImgBannerParam banner = ScaleBanner(p.banners[i], p);
    // A banner that is already open still has its old record at this point; ApplyParam replaces it
    // once all instances exist.
    if (!handle.banner[i]) ORMIX_TRY(ImgBannerOpen(&handle.banner[i], &banner, handle.mem));
  }
  return kOk;
}

Status ApplyLogo(ImgBannerLogoHandle& handle, ImgBannerLogoParam& p, int32_t i) {
  const LogoUpdate update = PlanLogo(handle, p, i);
  if (update.restart) {
    // Replaces the whole state, including the progress of the motion.
    handle.state[i] = ImgBannerLogoScaleItem(p.logos[i], BackgroundOf(p));
    ORMIX_TRY(ImgLogoSetParam(handle.logo[i], &handle.state[i].logo));
    // Writes into the caller's record, which is why the record is not const.
    MarkUnreachablePauses(p.logos[i]);
  }
  // Has to follow the rebuild above, which overwrites this flag together with the rest of the
  // state.
  handle.state[i].enable = update.enable;
  return kOk;
}

// The items change all together or not at all.
Status ApplyParam(ImgBannerLogoHandle& handle, ImgBannerLogoParam& p) {
  ORMIX_TRY(CheckInstances(handle, p));
  ORMIX_TRY(OpenInstances(handle, p));
  for (int32_t i = 0; i < p.logoCount; ++i) ORMIX_TRY(ApplyLogo(handle, p, i));
  for (int32_t i = 0; i < handle.DrawnBanners(p.bannerCount); ++i) {
    const ImgBannerParam banner = ScaleBanner(p.banners[i], p);
    ORMIX_TRY(ImgBannerSetParam(handle.banner[i], &banner));
  }
  // Comes after the logos, because PlanLogo compares the record with the old background. Stored
  // earlier, a changed size would look unchanged and logos could miss their restart.
  handle.background = BackgroundOf(p);
  handle.logoCount = p.logoCount;
  handle.bannerCount = p.bannerCount;
  return kOk;
}

Status DrawLogo(ImgLogoHandle* instance, ImgBannerLogoItemState& state, const ImgPicture& picture) {
  // The cuts are multiplied in a copy, so the factor does not build up in the state from picture
  // to picture.
  ImgLogoParam logo = state.logo;
  const Reduction units = ImgLogoCutUnits(logo);
  // For half-size text the factor is 2, so a cut of 8 is passed on as 16. The product is formed in
  // 64 bits before it is brought back into range.
  logo.cutLeft = Saturate(int64_t{logo.cutLeft} * units.across);
  logo.cutRight = Saturate(int64_t{logo.cutRight} * units.across);
  logo.cutTop = Saturate(int64_t{logo.cutTop} * units.down);
  logo.cutBottom = Saturate(int64_t{logo.cutBottom} * units.down);
  ORMIX_TRY(ImgLogoSetParam(instance, &logo));
  // The picture also fills the unused argument, which must not be null.
  ImgLogoProcessPrivate(instance, &picture, &picture);
  state.shown = true;
  return kOk;
}

constexpr ImgModuleOps kOps =
    MakeModuleOps<kInfo, ImgBannerLogoOpen, ImgBannerLogoProcess, ImgBannerLogoClose, ImgBannerLogoSetParam,
                  ImgBannerLogoGetStatus, FixedMemSize<kBannerLogoMemSize>>();

}  // namespace

Status ImgBannerLogoOpenAs(OverlayKind kind, ImgBannerLogoHandle** out, ImgBannerLogoParam* param,
                           VideoManageHandle* mem) {
  if (!out || !param || !mem) return ERR_IMG_BANNERLOGO_OPEN_POINTER;
  ORMIX_TRY(CheckParam(*param));
  return TakeHandle<kRules>(out, mem, [&](ImgBannerLogoHandle& handle) {
    // The kind must be known first, since ApplyParam uses it to check the logos, open them and
    // decide about banners.
    handle.kind = kind;
    return ApplyParam(handle, *param);
  });
}

Status ImgBannerLogoOpen(ImgBannerLogoHandle** out, ImgBannerLogoParam* param, VideoManageHandle* mem) {
  return ImgBannerLogoOpenAs(OverlayKind::kLogo, out, param, mem);
}

Status ImgBannerLogoProcess(ImgBannerLogoHandle* handle, const ImgBannerPicture* in, const void* unused) {
  if (!handle || !in || !unused) return ERR_IMG_BANNERLOGO_PROCESS_POINTER;
  const Background& background = handle->background;
  const ImgPicture picture =
      ContiguousBackground(in->picture, background.yuvType, background.width, background.height);
  return ImgBannerLogoProcessPrivate(handle, &picture, unused);
}

Status ImgBannerLogoProcessPrivate(ImgBannerLogoHandle* handle, const ImgPicture* picture,
                                   const void* unused) {
  if (!handle || !picture || !unused) return ERR_IMG_BANNERLOGO_PROCESS_PRIVATE_POINTER;
  const Background& background = handle->background;
  if (!HasPlanes(*picture, background.yuvType, background.width)) return ERR_IMG_BANNERLOGO_DATA_POINTER;

  const int32_t banners = handle->DrawnBanners(handle->bannerCount);
  // Runs to the larger count, because a logo and a banner with the same index belong together. The
  // banner is drawn first, so its logo lies on top.
  for (int32_t i = 0; i < std::max(handle->logoCount, banners); ++i) {
    ImgBannerLogoItemState& state = handle->state[i];
    // This value stays for indices without a logo, so their banners are drawn on every picture.
    // With 1 logo and 3 banners, only banner 0 depends on a logo.
    LogoPhase phase = LogoPhase::kOutside;
    // A disabled logo counts as finished, which hides the banner of its index too.
    if (i < handle->logoCount) phase = state.enable ? StepLogo(state, background) : LogoPhase::kFinished;
    if (phase != LogoPhase::kFinished && i < banners) {
      ImgBannerProcessPrivate(handle->banner[i], picture, unused);
    }
    // An error ends the loop here, with the items before it already drawn.
    if (phase == LogoPhase::kVisible) ORMIX_TRY(DrawLogo(handle->logo[i], state, *picture));
  }
  return kOk;
}

Status ImgBannerLogoClose(ImgBannerLogoHandle* handle) { return ReleaseHandle<kRules>(handle); }

Status ImgBannerLogoSetParam(ImgBannerLogoHandle* handle, ImgBannerLogoParam* param) {
  if (!handle || !param) return ERR_IMG_BANNERLOGO_SETPARAM_POINTER;
  ORMIX_TRY(CheckParam(*param));
  return ApplyParam(*handle, *param);
}

Status ImgBannerLogoGetStatus(const ImgBannerLogoHandle* handle, ImgBannerLogoParam* status) {
  if (!handle || !status) return ERR_IMG_BANNERLOGO_STATUS_INPUT_POINTER;
  status->bgWidth = handle->background.width;
  status->bgHeight = handle->background.height;
  status->imageType = handle->background.imageType;
  status->interlaceMode = handle->background.interlaceMode;
  status->yuvType = handle->background.yuvType;
  status->logoCount = handle->logoCount;
  status->bannerCount = handle->bannerCount;
  for (int32_t i = 0; i < handle->logoCount; ++i) {
    DescribeLogo(handle->state[i], status->logos[i]);
    if (handle->kind == OverlayKind::kWatermark) status->logos[i].fgWeight = handle->state[i].logo.fgWeight;
  }
  for (int32_t i = 0; i < handle->DrawnBanners(handle->bannerCount); ++i) {
    ImgBannerParam banner{};
    ORMIX_TRY(ImgBannerGetStatus(handle->banner[i], &banner));
    // Copies the leading bytes of the banner's record, so ImgBannerItem must have the same layout
    // as the start of ImgBannerParam. The values are those that ScaleBanner produced, in
    // background pixels and not in the units of the original item.
    std::memcpy(&status->banners[i], &banner, sizeof(ImgBannerItem));
  }
  return kOk;
}

extern constinit const ImgModuleRecord kImgBannerLogoRecord{IMG_BANNER_LOGO, &kOps, "IMG_BANNER_LOGO"};

}  // namespace ormix
