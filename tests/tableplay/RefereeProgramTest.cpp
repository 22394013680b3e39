// The program's level run: a picture of a level, one shot with its events, bad options.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using testing_support::Program;  // the program beside this test in the build folder

// Each test drives the built program as a child process and judges it by exit code, captured
// output and the files it leaves in a temporary folder.
class LevelRunProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Program())) GTEST_SKIP() << "velvetcue is not built";
  }
  // The arguments go into a shell line unquoted, so callers must quote paths themselves. Each run
  // overwrites the log, so Output() shows the latest run only.
  int Run(const std::string& args) {
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + Program().string() +
                      "' --headless --data-dir '" + (dir.path / "data").string() + "' " + args +
                      " >'" + log.string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    // std::system gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512.
    // A child ended by a signal yields -1, which matches no expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() const {
    std::ifstream in(log);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  testing_support::TempDir dir;
  // Must stay declared after dir, whose path its initializer reads.
  fs::path log = dir.path / "out.txt";
};

TEST_F(LevelRunProgram, PictureOfEachKindOfLevel) {
  for (const char* kind : {"--level 1", "--level 1 --hero", "--level 0 --guide", "--level 5"}) {
    SCOPED_TRACE(kind);
    fs::path png = dir.path / "level.png";
    // All kinds share one file name; without this, a run that wrote nothing could pass on the
    // previous picture.
    fs::remove(png);
    ASSERT_EQ(Run(std::string(kind) + " --size 360x640 --screenshot '" + png.string() + "'"), 0)
        << Output();
    SDL_Surface* s = IMG_Load(png.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 360);
    EXPECT_EQ(s->h, 640);
    SDL_FreeSurface(s);
  }
}

TEST_F(LevelRunProgram, ShotLogsItsEventsAndTheBallsAtRest) {
  fs::path frames = dir.path / "frames";
  ASSERT_EQ(Run("--level 1 --shoot -1,0,0.4 --size 180x320 --screenshot-every 30 '" +
                frames.string() + "'"),
            0)
      << Output();
  std::string out = Output();
  for (const char* line : {"drop (target): solid #2", "combo 1", "AllBallStop", "AreaPlayEnd",
                           "ball cue #1", "ball stripe #3", "lives left 5"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // The drop line also contains "solid #2", so the "ball " prefix is what limits this search to
  // the list of resting balls.
  EXPECT_EQ(out.find("ball solid #2"), std::string::npos) << "the pocketed ball is gone";
  EXPECT_TRUE(fs::exists(frames / "frame_00000.png"));
  EXPECT_TRUE(fs::exists(frames / "frame_00030.png"));
}

TEST_F(LevelRunProgram, BadRequestsFailCleanly) {
  struct Case {
    const char* args;
    int code;
  };
  // Malformed or out-of-range options expect 2; a well-formed request for level 77 expects 1.
  const Case cases[] = {{"--level", 2},
                        {"--level x", 2},
                        {"--level 1 --shoot 1,0", 2},
                        {"--level 1 --shoot 0,0,0.5", 2},
                        {"--level 1 --shoot 1,0,2", 2},
                        {"--level 1 --shoot 1,0,nan", 2},
                        {"--level 1 --screenshot-every 5", 2},
                        {"--level 1 --bogus", 2},
                        {"--level 77", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(c.args), c.code) << Output();
    // Any new case with code 1 must also mention Checkpoint_77, or this check needs its own text
    // per case.
    EXPECT_NE(Output().find(c.code == 2 ? "velvetcue:" : "Checkpoint_77"), std::string::npos)
        << Output();
  }
}

}  // namespace
