// The rules that all modules and decoders share, tested by a walk over the registries.
#include "frame/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ormix::test {
namespace {

// Walks the image and decoder registries beside two hand-written tables and puts the same demands
// on each module found there. The tables give the type number, name, range of status codes and
// head of the version text, in registry order. A walk first ties a record to its row and to the
// lookup by type, then hands its operations to the check of the test. A module that is added,
// moved or given new codes needs its row changed here too.
struct Expected {
  uint32_t typeId;
  const char* name;
  Status firstCode, lastCode;
  const char* version;
};

// In registry order.
constexpr Expected kModules[] = {
    {16, "IMG_ADAPT_16vs9", 0xC4200001, 0xC4200015, "ImageAdapt16vs9 Version: imagelib_v300.Adapt.16vs9.001"},
    {14, "IMG_ADD_IMAGE", 0xC3C00001, 0xC3C0001C, "addimage Version: imagelib_v300.addimage.001"},
    {20, "IMG_APT_ZOOM_MOD", 0xC4E00001, 0xC4E00023, "ImageAptZoom Version: imagelib_v300.AptZoom.003"},
    {9, "IMG_BANNER", 0xC1400023, 0xC140003B, "Banner Version: imagelib_v300.Banner.006"},
    {10, "IMG_BANNER_LOGO", 0xC140003C, 0xC1400058, "BannerLogo Version: imagelib_v300.BannerLogo.008"},
    {7, "IMG_BMPTOYUVALPHA", 0xC3000001, 0xC3000017,
     "BMPToYUVAlpha Version: imagelib_v300.bmptoyuvalpha.007"},
    {18, "IMG_FILTER_OSD", 0xC4800001, 0xC480000F, "OSD Version: imagelib_v300.osd.001"},
    {11, "IMG_GENERATE_IMAGE", 0xC3400001, 0xC3400019,
     "GenerateImage Version: imagelib_v300.generateimage.003"},
    {8, "IMG_LOGO", 0xC1400001, 0xC1400022, "Logo Version: imagelib_v300.logo.012"},
    {6, "IMG_MERGE", 0xC0800001, 0xC0800018, "Merge Version: imagelib_v300.merge.004"},
    {21, "IMG_MERGE_ZOOM", 0xC5C00001, 0xC5C00026, "Merge Version: imagelib_v300.mergezoom.013"},
    {12, "IMG_MOSAIC", 0xC2200001, 0xC220001E, "ImageMosaic Version: imagelib_v300.mosaic.001"},
    {13, "IMG_PN_CHANGE", 0xC2A00001, 0xC2A00023, "ImagePNChange Version: imagelib_v300.pnchange.001"},
    {3, "IMG_YUV420_TO_RGB", 0xC1000063, 0xC1000084, "ColorSpace Version: imagelib_v300.yuv420torgb.002"},
    {2, "IMG_YUV420_TO_YUV422", 0xC1000024, 0xC1000046,
     "ColorSpace Version: imagelib_v300.yuv420toyuv422.003"},
    {1, "IMG_YUV422_TO_YUV420", 0xC1000001, 0xC1000023,
     "ColorSpace Version: imagelib_v300.yuv422toyuv420.002"},
    {4, "IMG_YUV422_SPLIT", 0xC1000047, 0xC1000062,
     "ColorSpace Version: imagelib_v300.yuv422toyuv420_d1split.001"},
    {5, "IMG_ZOOM", 0xC0E00001, 0xC0E0001F, "ImageZoom Version: imagelib_v300.zoom.004"},
    {23, "IMG_YUV422_ZOOM", 0xC5200001, 0xC520001F, "ImageAptZoomUYVY Version: imagelib_v300.zoom_uyvy.002"},
    {24, "IMG_RESIZER", 0xC6A00001, 0xC6A00038, "ImageResizer Version: imagelib_v300.ImageResizer.034"},
    {19, "IMG_MULTI_DEC", 0xC5400001, 0xC5400016, "Version: video.h264dec_v706r1.079"},
    {36, "IMG_RGBTOYUV", 0xC8C00001, 0xC8C00027, "ImageRGB Version: imagelib_v300.ImageRGBtoYUV.005"},
    {37, "IMG_TEMPORAL_FILTER", 0xC6400001, 0xC6400016, "Version: imagelib_v300.temporalfilter.009"},
    {38, "IMG_MOTION_DETECT", 0xC1E00001, 0xC1E0001E,
     "ImageMotionSurveil Version: imagelib_v300.motionsurveil.007"},
    {40, "IMG_HQ3DIIR_FILTER", 0xC9400001, 0xC9400018, "Version: imagelib_v300.HQ3dIIRfilter.004"},
    {45, "IMG_LOGO_WATERMARKING", 0xCA80003C, 0xCA800058,
     "BannerLogo Version: imagelib_v300.LogoWaterMarking.002"},
    {44, "IMG_WATERMARKING", 0xCA800001, 0xCA800022, "Logo Version: imagelib_v300.watermarking.003"},
    {46, "IMG_BMPTOYUVALPHA_WM", 0xCA400001, 0xCA400017,
     "BMPToYUVAlphaWM Version: imagelib_v300.bmptoyuvalphawm.002"},
    {27, "IMG_RENOVATION", 0xC8000001, 0xC800001F, "Version: imagelib_v300.imgrenovation.002"},
    {32, "IMG_DEINTERLACE", 0xC7400001, 0xC7400017, "Deinterlace Version: imagelib_v300.deinterlace.009"},
};

// A range need not start at 1: two of these begin with a code whose low digits are zero. The JPEG
// text has no "Version: " in front, so the heads are compared as whole strings, not built from
// parts.
constexpr Expected kDecoders[] = {
    {3, "H264_DEC", 0xA1C20000, 0xA1C2007C, "Version: video.h264dec_v706r1.079"},
    {5, "MPEG4_DEC", 0xA2C00000, 0xA2C00029, "Version: video.mpeg4dec_v501.022"},
    {7, "JPEG_DEC", 0xA3000001, 0xA300002B, "video.jpegdec_v300.014"},
};

template <class Ops, class Check>
void Walk(Registry<Ops> registry, std::span<const Expected> expected, Check check) {
  // The registry has one extra slot at each end, so row i belongs to slot i + 1; the 30 image
  // modules need 32 slots. A wrong size stops the walk here, before a row could be paired with the
  // wrong record or read past the end.
  ASSERT_EQ(registry.size(), expected.size() + 2);
  for (size_t i = 0; i < expected.size(); ++i) {
    const ModuleRecord<Ops>* record = registry[i + 1];
    SCOPED_TRACE(expected[i].name);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->name, expected[i].name);
    // The lookup by type number must reach the same operations as the position does, otherwise
    // callers would get another module than the one named in the row.
    ASSERT_EQ(FindModule(registry, expected[i].typeId), record->ops);
    check(*record->ops, expected[i]);
  }
}

// The two registries hold different operation types, so a check must be a generic lambda that
// compiles for both. An ASSERT inside a check leaves only that call, and the walk goes on with the
// next module.
template <class Check>
void ForEveryModule(Check check) {
  Walk(kImgRegistry, kModules, check);
  Walk(kVidDecRegistry, kDecoders, check);
}

TEST(Registry, EveryCodeOfAModulesRangeHasItsText) {
  ForEveryModule([](const auto& ops, const Expected& module) {
    char text[IMG_TEXT_BYTES];
    for (Status code = module.firstCode; code <= module.lastCode; ++code) {
      ASSERT_EQ(ops.analyzeerrorcode(code, sizeof text, text), kOk) << std::hex << code;
      const auto length = static_cast<int32_t>(std::strlen(text));
      // The length counts the terminator. A text of 31 characters passes with 32 and is refused
      // with 31.
      EXPECT_EQ(ops.analyzeerrorcode(code, length + 1, text), kOk);
      // The mark shows that a refused call writes nothing, not even a shortened text.
      text[0] = '?';
      EXPECT_EQ(ops.analyzeerrorcode(code, length, text), kTextDoesNotFit);
      EXPECT_EQ(text[0], '?');
    }
    // Ranges can touch: IMG_LOGO ends at 0xC1400022 and IMG_BANNER starts at 0xC1400023. A module
    // must refuse its neighbour's first code, or the wrong text could be given.
    EXPECT_EQ(ops.analyzeerrorcode(module.lastCode + 1, sizeof text, text), kCodeNotInTable);
  });
}

TEST(Registry, TheExportGivesEachModulesOwnTexts) {
  Walk(kImgRegistry, kModules, [](const ImgModuleOps& ops, const Expected& module) {
    char own[IMG_TEXT_BYTES], exported[IMG_TEXT_BYTES];
    for (Status code = module.firstCode; code <= module.lastCode; ++code) {
      ops.analyzeerrorcode(code, sizeof own, own);
      // No unit is passed, so the export has to find the module from the code alone. For touching
      // ranges the upper digits are not enough, since 0xC1400022 and 0xC1400023 belong to
      // different modules. The texts are compared with the module's own, which the test above has
      // already checked for presence.
      ASSERT_EQ(ImageUnitAnalyzeErrorCode(nullptr, code, sizeof exported, exported), kOk);
      EXPECT_STREQ(exported, own);
    }
  });
}

TEST(Registry, EveryVersionTextFitsTheSmallestBuffer) {
  ForEveryModule([](const auto& ops, const Expected& module) {
    std::string text(200, '\0');
    uint32_t length = 0;
    // The stated length must be at least 100 even when the text is shorter, so 99 is refused for
    // each module. The three refused calls must also leave the buffer as it was.
    EXPECT_NE(ops.getversion(text.data(), 99, &length), kOk);
    EXPECT_NE(ops.getversion(text.data(), 100, nullptr), kOk);
    EXPECT_NE(ops.getversion(nullptr, 100, &length), kOk);
    EXPECT_EQ(text[0], '\0');

    ASSERT_EQ(ops.getversion(text.data(), 100, &length), kOk);
    // Cutting at the terminator makes size() the real text length, which the reported length must
    // equal; the terminator is not counted.
    text.resize(text.find('\0'));
    const std::string head = std::string(module.version) + ", Compile time: ";
    EXPECT_TRUE(text.starts_with(head) && text.ends_with(".\n")) << text;
    // The literal serves only for its 22 characters, as the real date and time change with each
    // build. For MPEG4_DEC that is 32 + 16 + 22 = 70.
    EXPECT_EQ(text.size(), head.size() + std::strlen("May 16 2019 00:03:57.\n"));
    EXPECT_EQ(length, text.size());
    EXPECT_LT(length, 100U);
  });
}

TEST(Registry, NullArgumentsGetOneOfTheModulesOwnCodes) {
  ForEveryModule([](const auto& ops, const Expected& module) {
    void* handle = nullptr;
    for (const Status status :
         {ops.open(&handle, nullptr, nullptr), ops.open(nullptr, nullptr, nullptr), ops.close(nullptr),
          ops.process(nullptr, nullptr, nullptr, nullptr), ops.setparam(nullptr, nullptr, nullptr, nullptr),
          ops.getstatus(nullptr, nullptr, nullptr, nullptr)}) {
      // Which code is given is left open. It only has to come from the module's own range, so that
      // its text can be looked up.
      EXPECT_TRUE(InRange(status, module.firstCode, module.lastCode)) << std::hex << status;
    }
    EXPECT_EQ(handle, nullptr);
    // The code itself is valid here, so the refusal can only come from the null text buffer.
    EXPECT_NE(ops.analyzeerrorcode(module.firstCode, 100, nullptr), kOk);
  });
}

}  // namespace
}  // namespace ormix::test
