// Stored replays re-played in a fresh process: every shipped level won by the bot, stored, then
// re-shot from the store at 1/60 s and 1/30 s frames, shot for shot the same bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "leveldata/CheckpointType.h"
#include "leveldata/LevelReader.h"
#include "platform/store/PrefStore.h"
#include "foundation/Tools.h"
#include "progress/VideoDataMgr.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "tableplay/PoolPhysics.h"

namespace fs = std::filesystem;
using testing_support::Program;
using testing_support::ProgramRun;
using testing_support::RunProgram;

namespace {

class ReplayCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Program())) GTEST_SKIP() << "velvetcue is not built";
  }
  /// The bot wins `level` and stores it; the number of shots it took.
  size_t WinAndStore(const std::string& level) {
    ProgramRun bot = RunProgram("--headless --autoplay " + level + " --save-replay --data-dir '" +
                                    dir.path.string() + "'",
                                dir.path);
    EXPECT_EQ(bot.code, 0) << level;
    return bot.lines.empty() ? 0 : bot.lines.size() - 1;
  }
  ProgramRun Check(const std::string& extra = "") {
    return RunProgram("--headless --replay-check --data-dir '" + dir.path.string() + "' " + extra,
                      dir.path);
  }
  static size_t Count(const ProgramRun& run, const std::string& text) {
    return std::count_if(run.lines.begin(), run.lines.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    });
  }
  testing_support::TempDir dir;
};

}  // namespace

TEST_F(ReplayCheckTest, EveryShippedLevelReplaysExactlyAtBothFrameRates) {
  struct Kind {
    CheckpointType type;
    const char* flag;
  };
  for (Kind kind : {Kind{CheckpointType::Normal, ""}, Kind{CheckpointType::Hero, " --hero"}}) {
    int levels = LevelReader::Count(kind.type);
    ASSERT_GT(levels, 0);
    for (int n = 1; n <= levels; ++n) {
      std::string level = std::to_string(n) + kind.flag;
      SCOPED_TRACE(level);
      fs::remove_all(dir.path / "prefs.json");
      size_t shots = WinAndStore(level);
      ASSERT_GT(shots, 0u);
      ProgramRun check = Check();
      EXPECT_EQ(check.code, 0);
      // One line per shot and frame time, each the same as the record, then the summary.
      EXPECT_EQ(Count(check, "\"same\":true"), 2 * shots);
      EXPECT_EQ(Count(check, "\"frame\":\"1/60\""), shots);
      EXPECT_EQ(Count(check, "\"frame\":\"1/30\""), shots);
      EXPECT_EQ(Count(check, "\"same\":false"), 0u);
      // Stored by this game: marked with its own sub-step count.
      EXPECT_EQ(Count(check, "\"steps\":" + std::to_string(PoolPhysics::kSubSteps) + ","),
                2 * shots);
      ASSERT_FALSE(check.lines.empty());
      EXPECT_NE(check.lines.back().find("\"result\":\"same\""), std::string::npos);
    }
  }
}

// A stored resting place one bit off, or a pocketed ball left out, is reported as a difference
// of that shot, and the check fails.
TEST_F(ReplayCheckTest, AlteredRecordsAreReportedAsDifferent) {
  ASSERT_GT(WinAndStore("1"), 1u);
  struct Case {
    const char* name;
    void (*alter)(Round&);
  };
  const Case cases[] = {
      {"a resting place one bit off",
       [](Round& r) { r.BallList[0].X = std::nextafter(r.BallList[0].X, 1e9); }},
      {"a pocketed ball left out", [](Round& r) { r.TargetBallDropList.clear(); }},
  };
  auto& store = plat::PrefStore::Main();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(store.Open(dir.path));
    VideoDataMgr::LoadVideoData();
    ASSERT_EQ(VideoDataMgr::VideoDataList().size(), 1u);
    const std::string kept = store.GetString(VideoDataMgr::VideoKey());
    c.alter(VideoDataMgr::VideoDataList()[0]->RoundList[0]);
    VideoDataMgr::SaveVideoData();

    ProgramRun check = Check();
    EXPECT_EQ(check.code, 1);
    ASSERT_FALSE(check.lines.empty());
    EXPECT_NE(check.lines[0].find("\"shot\":1,"), std::string::npos);
    EXPECT_NE(check.lines[0].find("\"same\":false"), std::string::npos) << check.lines[0];
    EXPECT_NE(check.lines[1].find("\"same\":true"), std::string::npos) << check.lines[1];
    EXPECT_NE(check.lines.back().find("\"result\":\"different\""), std::string::npos);

    store.SetString(VideoDataMgr::VideoKey(), kept);
    store.Save();
  }
}

TEST_F(ReplayCheckTest, NothingStoredOrAMissingIndexIsRefused) {
  EXPECT_EQ(Check().code, 2);
  ASSERT_GT(WinAndStore("2"), 0u);
  EXPECT_EQ(Check("--replay 0").code, 0);
  EXPECT_EQ(Check("--replay 1").code, 2);
}

namespace {

/// Replays of levels 1, 3 and 11 won by the bot and stored by the game before replays carried
/// a physics mark (its table stepped at 8 sub-steps), in their readable form.
std::string OldReplays() {
  std::ifstream in(std::string(VC_TEST_DATA_DIR) + "/replays-recorded-at-8-substeps.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Replays stored before the mark are shot again at 8 sub-steps and verify bit for bit; one
// whose mark was made unknown is reported as unplayable and fails the check, the others in the
// same list still verify.
TEST_F(ReplayCheckTest, ReplaysStoredWithoutAPhysicsMarkVerifyAtEightSubSteps) {
  auto old = Tools::ToObject<std::vector<VideoDataMgr::VideoPtr>>(OldReplays(), false);
  ASSERT_TRUE(old);
  ASSERT_EQ(old->size(), 3u);
  size_t shots = 0;
  for (auto& v : *old) shots += v->RoundList.size();
  auto& store = plat::PrefStore::Main();
  ASSERT_TRUE(store.Open(dir.path));
  store.SetString(VideoDataMgr::VideoKey(), Tools::Compress(OldReplays()));
  ASSERT_TRUE(store.Save());

  ProgramRun check = Check();
  EXPECT_EQ(check.code, 0);
  EXPECT_EQ(Count(check, "\"steps\":8,"), 2 * shots);
  EXPECT_EQ(Count(check, "\"same\":true"), 2 * shots);
  EXPECT_EQ(Count(check, "\"same\":false"), 0u);

  (*old)[1]->PhysicsSubSteps.subSteps = 0;
  store.SetString(VideoDataMgr::VideoKey(), Tools::ToJson(*old, true));
  ASSERT_TRUE(store.Save());
  check = Check();
  EXPECT_EQ(check.code, 1);
  EXPECT_EQ(Count(check, "\"error\":\"unknown physics mark\""), 1u);
  EXPECT_EQ(Count(check, "\"level\":3,\"steps\":0,\"error\""), 1u);
  const size_t others = (*old)[0]->RoundList.size() + (*old)[2]->RoundList.size();
  EXPECT_EQ(Count(check, "\"same\":true"), 2 * others);
  ASSERT_FALSE(check.lines.empty());
  EXPECT_NE(check.lines.back().find("\"result\":\"different\""), std::string::npos);
}
