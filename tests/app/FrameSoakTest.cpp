// The drawing soak tool, run briefly: once the first levels have been played, further levels and
// laps of the same scripted play must not make the game hold more memory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

fs::path FrameSoak() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path() / "framesoak";
}

/// Runs the soak tool with `args` for no time at all; its exit status and what it printed.
std::pair<int, std::string> RunBriefly(const std::string& args, const fs::path& out) {
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + FrameSoak().string() +
                    "' --seconds 0.001 --levels 1-1 --size 360x640 " + args + " >'" + out.string() +
                    "' 2>&1";
  int status = std::system(cmd.c_str());
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

}  // namespace

// The seed asked for is the seed used, 0 included; without one a headless run uses 1.
TEST(FrameSoakTest, TheSeedGivenIsTheSeedUsed) {
  testing_support::TempDir dir;
  struct Case {
    const char* args;
    int status;
    const char* line;  // printed when the run starts
  };
  const Case cases[] = {
      {"--seed 0", 0, "random seed 0\n"},
      {"--seed 7", 0, "random seed 7\n"},
      {"--seed 18446744073709551615", 0, "random seed 18446744073709551615\n"},
      {"", 0, "random seed 1\n"},
      {"--seed -1", 2, "usage:"},
      {"--seed 12x", 2, "usage:"},
      {"--seed 18446744073709551616", 2, "usage:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    auto [status, text] = RunBriefly(c.args, dir.path / "out.txt");
    EXPECT_EQ(status, c.status) << text;
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
  }
}

TEST(FrameSoakTest, AfterTheFirstLevelsTheResidentMemoryStaysFlat) {
  testing_support::TempDir dir;
  fs::path out = dir.path / "soak.txt";
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + FrameSoak().string() +
                    "' --seed 4 --laps 2 --levels 1-6 --level-lines --size 360x640 >'" + out.string() +
                    "' 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  // Memory once each level had loaded, the most it held while loading, at each lap's end.
  std::vector<double> loaded, peaks, laps;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) {
    int n = 0;
    double ms = 0, longest = 0, mb = 0, peak = 0;
    if (std::sscanf(line.c_str(),
                    "level %d loaded in %lf ms (longest frame %lf ms) rss_mb %lf peak_mb %lf", &n,
                    &ms, &longest, &mb, &peak) == 5) {
      loaded.push_back(mb);
      peaks.push_back(peak);
    }
    if (std::sscanf(line.c_str(), "lap %d rss_mb %lf", &n, &mb) == 2) laps.push_back(mb);
  }
  ASSERT_EQ(loaded.size(), 12u);
  ASSERT_EQ(peaks.size(), 12u);
  ASSERT_EQ(laps.size(), 2u);
  // The first levels fill what is made once (fonts, sounds, the windows' and effects' art), as
  // the first minute of play does (with this seed they hold a win, whose jingle and effects are
  // made once too); new levels after them, and the second lap, add nothing that stays: each
  // level, once loaded, holds about what the third did.
  // While a level loads, the old table's picture goes before the new one is made and no second
  // picture of the table is kept (at this size one is 0.9 MB): a load holds little more than
  // what stays once it is done.
  for (size_t i = 3; i < loaded.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i % 6 + 1) + " of lap " + std::to_string(i / 6 + 1));
    EXPECT_LT(loaded[i] - loaded[2], 3.0) << "level 3 loaded: " << loaded[2] << " MB, this one "
                                          << loaded[i] << " MB";
    EXPECT_LT(peaks[i] - loaded[2], 3.0) << "level 3 loaded: " << loaded[2] << " MB, this one "
                                         << "held up to " << peaks[i] << " MB while loading";
    EXPECT_LT(peaks[i] - loaded[i], 1.5) << "held " << peaks[i] << " MB while loading, "
                                         << loaded[i] << " MB once loaded";
  }
}
