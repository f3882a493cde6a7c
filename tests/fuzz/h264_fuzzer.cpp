// Feeds the H.264 decoder a byte stream, one picture a call, and then checks that it has recovered.
//
// The input's last byte chooses the extension records. A NAL unit of type 31, which the decoder would skip,
// ends a call instead, and its first payload byte says what to do differently from there on.
#include <algorithm>
#include <cstdlib>

#include "h264dec/stream/nal_units.h"
#include "h264dec/stream/parameter_sets.h"
#include "support/h264_decoder.h"
#include "support/h264_writer.h"

using namespace ormix;
using namespace ormix::test;

namespace {

constexpr int kMarkBytes = 4;
constexpr uint8_t kCommandMark[kMarkBytes] = {0, 0, 1, 31};
enum Command : uint8_t {
  kFlush = 1,
  kForgetSets = 2,  // for one call
  kNoOutput = 4,
  kDeinterlace = 8,
  kExport = 16,
  kDigest = 32,
  kUncut = 64,  // all up to the next command is one input, in either form
};

// Keeps an input of many large pictures inside the time limit.
constexpr int kMaxCalls = 48;

class Host {
 public:
  Host(uint32_t width, uint32_t height, void* extension)
      : decoder_(width, height, extension), mbInfo_(width / 16 * (height / 16) * 6) {
    decoder_.out.mbInfo = mbInfo_.data();
  }

  // False if the stream is too large for the decoder.
  bool Play(ByteSpan stream) {
    bool fits = true;
    for (uint8_t command = kExport; !stream.empty();) {
      const auto mark = std::search(stream.begin(), stream.end(), kCommandMark, kCommandMark + kMarkBytes);
      const ByteSpan part(stream.begin(), mark);
      for (const ByteSpan input : command& kUncut ? std::vector{part} : SplitAccessUnits(part)) {
        if (++calls_ > kMaxCalls) return fits;
        fits &= !IsOneOf(Call(input, command), ERR_VID_H264DEC_BSHEIGHT_GREATER_MAXDECHEIGHT,
                         ERR_VID_H264DEC_BSWIDTH_GREATER_MAXDECWIDTH);
        command &= ~(kFlush | kForgetSets);
      }
      if (stream.end() - mark <= kMarkBytes) break;
      command = mark[kMarkBytes];
      stream = {mark + kMarkBytes + 1, stream.end()};
    }
    return fits;
  }

  // With the geometry that the stream began with, so that the store is as the stream left it.
  void CheckRecovery(const H264Sps& sps) {
    const Bytes idr =
        Join({sps.Write(), H264Pps().Write(), H264Slice{.idr = true, .value = 77}.Write(sps, {})});
    decoder_.in = {.timeStamp = 1};
    bool exact = false;
    decoder_.Run(std::vector<ByteSpan>{idr}, [&](Status status) {
      if (!decoder_.WrotePicture() || decoder_.out.timeStamp != 1) return;
      exact =
          status == kOk && std::ranges::count(decoder_.Picture(), 77) == 384 * sps.widthMbs * sps.heightMbs;
    });
    if (!exact) std::abort();
  }

 private:
  Status Call(ByteSpan input, uint8_t command) {
    VidExtDigestCheck check{VID_EXT_DIGEST_CHECK, (command & kDigest) != 0};
    decoder_.SetParam({.extension = &check});
    decoder_.out.extension = check.enable ? static_cast<void*>(&digestResult_) : &refreshPercent_;
    decoder_.in.mbInfoFlag = command & kExport;
    decoder_.in.decoderFlags = (command & kForgetSets ? VID_H264_FORGET_SETS : 0) |
                               (command & kNoOutput ? VID_H264_NO_OUTPUT : 0) |
                               (command & kDeinterlace ? VID_H264_DEINTERLACE : 0);
    if (command & kFlush) decoder_.Flush();
    const Status status = decoder_.Decode(Buffer(input));
    if (refreshPercent_.percent > 100) std::abort();
    return status;
  }

  H264Decoder decoder_;
  Buffer mbInfo_;
  VidExtDigestResult digestResult_{VID_EXT_DIGEST_RESULT};
  VidExtRefreshPercent refreshPercent_{VID_EXT_REFRESH_PERCENT};
  int calls_ = 0;
};

H264Sps FirstGeometry(ByteSpan stream, uint32_t width, uint32_t height) {
  static h264::ParameterSets sets;
  sets.ForgetAll();
  Bytes buffer(stream.size());
  h264::NalRecords records;
  if (h264::WriteNalRecords(stream, buffer.data(), &records) != kOk || records.empty()) return {};
  const Bytes pps = H264Pps().Write();
  sets.FileSps(h264::TakeNalUnit(records).Reader());
  sets.FilePps({&pps[5], pps.size() - 5});
  if (!sets.FindPps(0)) return {};
  const h264::H264DecSps& sps = sets.SpsOf(*sets.FindPps(0));
  return {.refFrames = sps.numRefFrames,
          .widthMbs = std::min<uint32_t>(sps.width, width) / 16,
          .heightMbs = std::min<uint32_t>(sps.height, height) / 16};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint32_t choice = data[size - 1];
  VidExtRefreshMap refreshMap{VID_EXT_REFRESH_MAP, choice & 1};
  VidExtDeinterlace deinterlace{VID_EXT_DEINTERLACE, choice >> 1 & 1, choice >> 2 & 3};
  VidExtThreads threads{VID_EXT_THREADS, 1, choice >> 4 & 7};
  void* const records[] = {&refreshMap, &deinterlace, &threads};
  VidExtList list{VID_EXT_LIST_MARKER, 3, records};

  // The second size allows worker threads, which take too long to start for every input.
  for (const auto& [width, height] : {std::pair(352U, 480U), {1280U, 736U}}) {
    Host host(width, height, &list);
    const bool fits = host.Play({data, size});
    host.CheckRecovery(FirstGeometry({data, size}, width, height));
    if (fits) break;
  }
  return 0;
}
