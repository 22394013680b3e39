// The drawing soak tool, run briefly: lap after lap of the same scripted play must not make the game
// hold more memory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

fs::path FrameSoak() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path() / "framesoak";
}

}  // namespace

TEST(FrameSoakTest, RepeatedLapsOfPlayDoNotGrowTheResidentMemory) {
  testing_support::TempDir dir;
  fs::path out = dir.path / "soak.txt";
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + FrameSoak().string() +
                    "' --laps 4 --levels 3-4 --size 360x640 >'" + out.string() + "' 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::vector<double> laps;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) {
    int lap = 0;
    double mb = 0;
    if (std::sscanf(line.c_str(), "lap %d rss_mb %lf", &lap, &mb) == 2) laps.push_back(mb);
  }
  ASSERT_EQ(laps.size(), 4u);
  // The first lap fills the caches (pictures, texts, sounds); after it the memory stays flat.
  EXPECT_LT(laps[3] - laps[1], 3.0) << "lap 2: " << laps[1] << " MB, lap 4: " << laps[3] << " MB";
}
