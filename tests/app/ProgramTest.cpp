// Runs the built program the way a user or a script does.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using testing_support::Program;  // the program beside this test in the build folder

// Runs the program with `args` (shell words) on a video driver; returns its exit code.
int RunProgram(const std::string& args, const fs::path& log, const char* video = "dummy") {
  std::string cmd = std::string("SDL_VIDEODRIVER=") + video + " SDL_AUDIODRIVER=dummy '" +
                    Program().string() + "' " + args + " >'" + log.string() + "' 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(Program())) GTEST_SKIP() << "velvetcue is not built";
  }
  testing_support::TempDir dir;
  fs::path log = dir.path / "out.txt";
};

}  // namespace

TEST_F(ProgramTest, HelpAndVersionExitCleanly) {
  EXPECT_EQ(RunProgram("--help", log), 0);
  EXPECT_NE(ReadAll(log).find("--screenshot"), std::string::npos);
  EXPECT_EQ(RunProgram("--version", log), 0);
  EXPECT_NE(ReadAll(log).find("velvetcue "), std::string::npos);
}

TEST_F(ProgramTest, BadOptionsExitWithCodeTwo) {
  for (const char* args : {"--nope", "--seed banana", "--frames -1", "--after-frames 3"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(RunProgram(args, log), 2);
    EXPECT_NE(ReadAll(log).find("velvetcue:"), std::string::npos);
  }
}

TEST_F(ProgramTest, HeadlessScreenshotHasTheAskedSize) {
  fs::path shot = dir.path / "shot.png";
  std::string data = (dir.path / "data").string();
  ASSERT_EQ(RunProgram("--headless --data-dir '" + data + "' --size 360x640 --screenshot '" +
                           shot.string() + "' --after-frames 3",
                       log),
            0)
      << ReadAll(log);
  SDL_Surface* s = IMG_Load(shot.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 360);
  EXPECT_EQ(s->h, 640);
  SDL_FreeSurface(s);
}

TEST_F(ProgramTest, HeadlessRunsAreRepeatable) {
  // Fixed frame time and, without --seed, a fixed seed: the same frame of two runs is the same
  // picture, byte for byte: the title, a level aimed with its preview line, and after a shot.
  // The second run finds the first one's saves in the data folder.
  for (const char* args : {"--after-frames 30", "--level 1 --aim 1,0,0.8",
                           "--level 1 --shoot 1,0,0.8,0.2,-0.1"}) {
    SCOPED_TRACE(args);
    std::string data = (dir.path / "data").string();
    fs::remove_all(data);
    fs::path a = dir.path / "a.png", b = dir.path / "b.png";
    for (const fs::path& p : {a, b})
      ASSERT_EQ(RunProgram("--headless --data-dir '" + data + "' --size 360x640 --screenshot '" +
                               p.string() + "' " + args,
                           log),
                0)
          << ReadAll(log);
    EXPECT_FALSE(ReadAll(a).empty());
    EXPECT_TRUE(ReadAll(a) == ReadAll(b)) << "the two pictures differ";
  }
}

TEST_F(ProgramTest, ShowcaseWritesEveryPictureAtBothAspects) {
  fs::path out = dir.path / "showcase";
  ASSERT_EQ(RunProgram("--headless --data-dir '" + (dir.path / "data").string() + "' --showcase '" +
                           out.string() + "'",
                       log),
            0)
      << ReadAll(log);
  for (const char* name :
       {"balls_rest", "balls_orientations", "aim_line", "particles", "text", "table"})
    for (auto [aspect, w, h] : {std::tuple{"9x16", 720, 1280}, std::tuple{"3x4", 960, 1280}}) {
      fs::path p = out / (std::string(name) + "_" + aspect + ".png");
      SCOPED_TRACE(p.string());
      SDL_Surface* s = IMG_Load(p.string().c_str());
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->w, w);
      EXPECT_EQ(s->h, h);
      SDL_FreeSurface(s);
    }
}

TEST_F(ProgramTest, WindowModeRunsItsLoopAndTakesAScreenshot) {
  // The offscreen driver gives a real window and renderer without a display, where available.
  fs::path shot = dir.path / "window.png";
  int rc = RunProgram("--data-dir '" + (dir.path / "data").string() + "' --size 240x320 " +
                          "--frames 5 --screenshot '" + shot.string() + "' --after-frames 3",
                      log, "offscreen");
  if (rc == 1 && ReadAll(log).find("Renderer: cannot") != std::string::npos)
    GTEST_SKIP() << "no offscreen video here: " << ReadAll(log);
  ASSERT_EQ(rc, 0) << ReadAll(log);
  SDL_Surface* s = IMG_Load(shot.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 240);
  EXPECT_EQ(s->h, 320);
  SDL_FreeSurface(s);
}

TEST_F(ProgramTest, AnInstalledProgramReadsTheResourcesInstalledBesideIt) {
  // An install tree as `cmake --install` lays it out: bin/velvetcue and
  // share/velvetcue/resources. Its copy of the levels lacks level 2, which the build's has.
  fs::path bin = dir.path / "prefix" / "bin";
  fs::path res = dir.path / "prefix" / "share" / "velvetcue" / "resources";
  fs::create_directories(bin);
  fs::create_directories(res);
  fs::copy(fs::path(VC_RESOURCES_DIR), res, fs::copy_options::recursive);
  fs::remove(res / "Json" / "Checkpoint" / "Checkpoint_2.json");
  std::error_code ec;
  fs::create_hard_link(Program(), bin / "velvetcue", ec);
  if (ec) fs::copy_file(Program(), bin / "velvetcue");
  auto run = [&](const fs::path& program, int level) {
    std::string cmd = "cd '" + dir.path.string() + "' && env -u VELVETCUE_RESOURCES " +
                      "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + program.string() +
                      "' --headless --data-dir data --level " + std::to_string(level) + " >'" +
                      log.string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run(bin / "velvetcue", 1), 0) << ReadAll(log);
  EXPECT_EQ(run(bin / "velvetcue", 2), 1) << ReadAll(log);
  EXPECT_EQ(run(Program(), 2), 0) << ReadAll(log);
}
