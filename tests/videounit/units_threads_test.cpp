// Units on several threads at once, from their first open on.
#include <gtest/gtest.h>

#include <thread>

#include "support/channels.h"

namespace ormix::test {
namespace {

// Six threads share three streams, so threads 0 and 3 decode the same one at the same time. The
// streams are only read.
TEST(UnitsOnThreads, GiveThePicturesThatTheyGiveAlone) {
  const Stream streams[] = {Stream::Small("h264/main-pyramid.264"), Stream::Small("mpeg4/simple.m4v"),
                            Stream::Small("jpeg/420.jpg")};
  const auto decode = [&](int i) {
    const Stream& stream = streams[i % 3];
    VidUnitParam param = ChannelParam(stream.decoderType, stream.width, stream.height, 96, 64);
    param.mode = &kDeblockMode;
    param.bannerEnable = 1;
    param.banner = {40, 20, 10, 10, 96, 64, 200, 30, 30, 128};
    return DecodeAlone(param, stream);
  };

  std::vector<Bytes> pictures[6];
  std::vector<std::thread> threads;
  // i is captured by value because the loop goes on changing it. Each thread writes its own
  // element of pictures, so no lock is needed.
  for (int i = 0; i < 6; ++i) threads.emplace_back([&, i] { pictures[i] = decode(i); });
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(pictures[i].size(), streams[i % 3].inputs.size());
    // The run to compare with comes after the join, which leaves the very first open to the
    // threads.
    EXPECT_TRUE(pictures[i] == decode(i)) << i;
  }
}

}  // namespace
}  // namespace ormix::test
