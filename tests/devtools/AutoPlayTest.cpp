// The level bot: its shots files, and whole bot runs of the built program
// whose shots, re-fired in a fresh process, must come out the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "devtools/AutoPlay.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using testing_support::Program;
using testing_support::ProgramRun;
using testing_support::RunProgram;

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

}  // namespace

TEST(AutoPlayShotTest, FormattedShotsReadBackExactly) {
  const std::vector<AutoPlay::Shot> shots = {
      {{0.1, 0, -0.99498743710661997}, 0.17, {}},
      {{-1.0 / 3, 0, 2.0 / 3}, 0.3, {0.125, -0.25}},
      {{1e-17, 0, -1}, 1, {-0.5, 0.5}},
  };
  for (const AutoPlay::Shot& s : shots) {
    auto back = AutoPlay::ParseShot(AutoPlay::FormatShot(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dire.x, s.dire.x);
    EXPECT_EQ(back->dire.z, s.dire.z);
    EXPECT_EQ(back->power, s.power);
    EXPECT_EQ(back->spin.x, s.spin.x);
    EXPECT_EQ(back->spin.y, s.spin.y);
  }
}

TEST(AutoPlayShotTest, MalformedShotLinesAreRejected) {
  for (const char* line : {"", "1,0", "1,0,0.5,0", "1,0,0.5,0,0,0", "0,0,0.5", "1,0,1.5",
                           "1,0,-0.1", "a,0,0.5", "1,,0.5", "1,0,0.5,", "1,0,nan", "1 ,0,0.5"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(AutoPlay::ParseShot(line));
  }
  auto plain = AutoPlay::ParseShot("0,1,0.25");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->spin.x, 0);
  EXPECT_EQ(plain->spin.y, 0);
}

TEST(AutoPlayShotTest, ShotsFilesSkipCommentsAndRefuseBadLines) {
  testing_support::TempDir dir;
  WriteFile(dir.path / "good.txt", "# two shots\n\n1,0,0.2\r\n0,-1,0.5,0,0.25\n");
  auto good = AutoPlay::ReadShots((dir.path / "good.txt").string());
  ASSERT_TRUE(good);
  ASSERT_EQ(good->size(), 2u);
  EXPECT_EQ((*good)[1].spin.y, 0.25);

  WriteFile(dir.path / "bad.txt", "1,0,0.2\n1,0\n");
  EXPECT_FALSE(AutoPlay::ReadShots((dir.path / "bad.txt").string()));
  EXPECT_FALSE(AutoPlay::ReadShots((dir.path / "missing.txt").string()));
}

class AutoPlayProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Program())) GTEST_SKIP() << "velvetcue is not built";
  }
  testing_support::TempDir dir;
};

// The bot wins three short levels; the saved shots, re-fired in a new process, report the same
// shots, drops, lives and result line for line.
TEST_F(AutoPlayProgramTest, WinsAndReplaysTheSame) {
  for (const char* level : {"0 --guide", "1", "1 --hero"}) {
    SCOPED_TRACE(level);
    fs::path shots = dir.path / "shots.txt";
    ProgramRun bot = RunProgram("--headless --autoplay " + std::string(level) + " --save-shots '" +
                             shots.string() + "'",
                         dir.path);
    EXPECT_EQ(bot.code, 0);
    ASSERT_GE(bot.lines.size(), 2u);
    EXPECT_NE(bot.lines.back().find("\"result\":\"win\""), std::string::npos) << bot.lines.back();
    for (size_t i = 0; i + 1 < bot.lines.size(); ++i) {
      EXPECT_NE(bot.lines[i].find("\"shot\":" + std::to_string(i + 1) + ","), std::string::npos);
      EXPECT_NE(bot.lines[i].find("\"legal\":"), std::string::npos);
      EXPECT_NE(bot.lines[i].find("\"lives\":"), std::string::npos);
    }
    EXPECT_NE(bot.lines[bot.lines.size() - 2].find("\"won\":true"), std::string::npos);

    ProgramRun replay = RunProgram("--headless --autoplay " + std::string(level) + " --shots '" +
                                shots.string() + "'",
                            dir.path);
    EXPECT_EQ(replay.code, 0);
    EXPECT_EQ(replay.lines, bot.lines);
  }
}

// A re-fired shot list ends with the level's outcome: won, lost, or not finished.
TEST_F(AutoPlayProgramTest, ShotListsEndWithTheLevelsOutcome) {
  struct Case {
    std::string args, shots, result;
    int code;
  };
  const std::vector<Case> cases = {
      // The tutorial's guided shot: the cue snapped onto the marked line, half power.
      {"0 --guide", "0.98,0.225,0.5\n", "win", 0},
      {"1", "", "unfinished", 1},
      // A soft shot away from every ball pockets nothing: the hero level's one life is gone.
      {"1 --hero", "0,1,0.05\n", "loss", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    fs::path shots = dir.path / "shots.txt";
    WriteFile(shots, c.shots);
    ProgramRun r =
        RunProgram("--headless --autoplay " + c.args + " --shots '" + shots.string() + "'",
                   dir.path);
    EXPECT_EQ(r.code, c.code);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_NE(r.lines.back().find("\"result\":\"" + c.result + "\""), std::string::npos)
        << r.lines.back();
  }
  WriteFile(dir.path / "bad.txt", "not a shot\n");
  EXPECT_EQ(RunProgram("--autoplay 1 --shots '" + (dir.path / "bad.txt").string() + "'",
                       dir.path)
                .code,
            2);
  // A won level whose shots could not be written is no success: the run fails as above.
  WriteFile(dir.path / "guide.txt", "0.98,0.225,0.5\n");
  ProgramRun unsaved = RunProgram("--headless --autoplay 0 --guide --shots '" +
                                      (dir.path / "guide.txt").string() + "' --save-shots '" +
                                      (dir.path / "missing" / "out.txt").string() + "'",
                                  dir.path);
  EXPECT_EQ(unsaved.code, 2);
  ASSERT_FALSE(unsaved.lines.empty());
  EXPECT_NE(unsaved.lines.back().find("\"result\":\"win\""), std::string::npos);
}

// Every bot run stops at its caps with a summary saying which one.
TEST_F(AutoPlayProgramTest, CapsEndTheRunWithALineNamingThem) {
  struct Case {
    std::string args, result;
  };
  const std::vector<Case> cases = {
      {"--max-shots 1 --tries 2", "shot cap"},
      // No time at all: the cap ends the run before the first shot, however fast the bot is.
      {"--max-seconds 0", "time cap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ProgramRun r = RunProgram("--headless --autoplay 3 " + c.args, dir.path);
    EXPECT_EQ(r.code, 1);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_NE(r.lines.back().find("\"result\":\"" + c.result + "\""), std::string::npos)
        << r.lines.back();
  }
}
