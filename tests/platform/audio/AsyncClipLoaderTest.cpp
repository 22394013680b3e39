/*
 * Exercises background loading of sound clips: Request returns a token at once, and the finished
 * clip, or null on failure, is handed over by a later Poll. Most tests collect results through a
 * polling helper with a time limit, then match them by token or inspect the clip. Two of them go
 * through ResourceStore, whose registrations are shared, so they reset it before and after.
 */
#include "platform/audio/AsyncClipLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <set>
#include <thread>

#include "platform/store/ResourceStore.h"
#include "support/LogCapture.h"

using plat::AsyncClipLoader;
using plat::PcmBuffer;
using plat::SoundClip;

namespace {

std::shared_ptr<SoundClip> Tone(const std::string& name) {
  PcmBuffer pcm;
  pcm.samples.assign(441, 0.1f);
  return SoundClip::FromPcm(pcm, name);
}

// Polls until `count` results have arrived (or two seconds have passed).
std::vector<AsyncClipLoader::Result> PollFor(AsyncClipLoader& loader, size_t count) {
  std::vector<AsyncClipLoader::Result> all;
  // The limit keeps a lost result from hanging the run. The list may then be shorter than asked
  // for, so callers assert its size before indexing.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (all.size() < count && std::chrono::steady_clock::now() < end) {
    for (auto& r : loader.Poll()) all.push_back(std::move(r));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return all;
}

}  // namespace

TEST(AsyncClipLoader, DeliversEveryResultWithItsToken) {
  AsyncClipLoader loader([](const std::string& path) {
    return path == "missing" ? nullptr : Tone(path);
  });
  const uint64_t a = loader.Request("a");
  const uint64_t b = loader.Request("missing");
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  auto results = PollFor(loader, 2);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(loader.Pending(), 0u);
  // Results are told apart by token because the order of completion is not assumed.
  for (const auto& r : results) {
    if (r.token == a) {
      EXPECT_EQ(r.path, "a");
      ASSERT_NE(r.clip, nullptr);
      EXPECT_EQ(r.clip->Name(), "a");
    } else {
      EXPECT_EQ(r.token, b);
      EXPECT_EQ(r.clip, nullptr);
    }
  }
  EXPECT_TRUE(loader.Poll().empty());
}

TEST(AsyncClipLoader, DefaultLoaderReadsTheResourceStore) {
  plat::ResourceStore::Reset();
  plat::ResourceStore::RegisterGeneratedBytes("Audio/BGM/gen", [] {
    PcmBuffer pcm;
    pcm.samples.assign(4410, 0.0f);
    return pcm.ToWav();
  });
  AsyncClipLoader loader;
  loader.Request("Audio/BGM/gen");
  auto results = PollFor(loader, 1);
  ASSERT_EQ(results.size(), 1u);
  ASSERT_NE(results[0].clip, nullptr);
  // 4410 samples lasting 0.1 seconds correspond to 44100 samples per second.
  EXPECT_NEAR(results[0].clip->LengthSeconds(), 0.1, 1e-6);
  plat::ResourceStore::Reset();
}

TEST(AsyncClipLoader, ProblemsFoundOnTheWorkerAreLoggedOnThePollingThread) {
  plat::ResourceStore::Reset();
  plat::ResourceStore::RegisterGeneratedBytes("Audio/BGM/broken", [] {
    // Three bytes are too short for a WAV header, so decoding has to fail.
    return plat::ResourceStore::Bytes{1, 2, 3};
  });
  // Declared before the loader and therefore destroyed after it, so the capture covers the
  // loader's whole life.
  testing_support::LogCapture log;
  AsyncClipLoader loader;
  loader.Request("Audio/BGM/broken");
  auto results = PollFor(loader, 1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].clip, nullptr);
  EXPECT_TRUE(log.Has({"Audio/BGM/broken", "not a readable WAV"}));
  plat::ResourceStore::Reset();
}

TEST(AsyncClipLoader, DestructionWaitsForRunningLoads) {
  auto finished = std::make_shared<int>(0);
  {
    AsyncClipLoader loader([finished](const std::string& path) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      ++*finished;
      return Tone(path);
    });
    loader.Request("slow-1");
    // No Poll follows; the closing brace runs the destructor while the 30 ms loads are most likely
    // unfinished. A count of 2 shows that it waited for both requests, not just the first.
    loader.Request("slow-2");
  }
  EXPECT_EQ(*finished, 2);
}
