/*
 * Checks the store of set-aside copies: each kept text becomes a file of its own, named by time
 * and key, and the oldest files are removed once a count or size cap is passed. The tests write
 * into a temporary folder under a fake clock, which makes the names predictable, then compare the
 * returned paths with the folder's listing, oldest first. What was removed or could not be written
 * is checked through the captured log.
 */
#include "platform/store/AsideFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/store/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using plat::AsideFiles;

namespace {

// Binary mode, so the bytes are compared exactly as they are on disk.
std::string Contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Only the second varies, so it must stay within 0 to 59 for the unchecked dereference to hold.
plat::DateTime At(int second) { return *plat::DateTime::FromParts(2026, 3, 4, 5, 6, second); }

}  // namespace

TEST(AsideFiles, EachCopyGetsItsOwnFileNamedByTimeAndKey) {
  testing_support::TempDir dir;
  plat::FakeClock clock(At(7));
  // The length is given because the text holds a zero byte, where a plain literal would end after
  // "bad".
  const std::string bytes("bad\0data\xff", 9);
  auto first = AsideFiles::Keep(dir.path, "UserData_3.0", bytes);
  // The clock stands still, so time and key repeat and the name needs the suffix -2.
  auto second = AsideFiles::Keep(dir.path, "UserData_3.0", "other");
  auto odd = AsideFiles::Keep(dir.path, "../x/y", "z");
  ASSERT_TRUE(first && second && odd);
  EXPECT_EQ(first->filename(), "unreadable-20260304-050607-UserData_3.0.txt");
  EXPECT_EQ(second->filename(), "unreadable-20260304-050607-UserData_3.0-2.txt");
  // A key never leads out of the folder.
  EXPECT_EQ(odd->parent_path(), dir.path);
  EXPECT_EQ(Contents(*first), bytes);
  EXPECT_EQ(Contents(*second), "other");
  EXPECT_EQ(AsideFiles::List(dir.path), (std::vector<fs::path>{*first, *second, *odd}));
}

TEST(AsideFiles, OldestCopiesGoBeyondTheCaps) {
  struct Case {
    const char* name;
    AsideFiles::Limits limits;
    std::vector<size_t> sizes;  // written in this order
    // Also the number of copies removed, since those before it are the ones to go.
    size_t keptFromIndex;       // the copies from this one on remain
  };
  // By total size: 60 + 30 + 30 = 120 is over 100, and dropping the 60 is enough. The newest copy
  // stays even when it alone exceeds the cap, as 500 does.
  const std::vector<Case> cases = {
      {"by number", {3, 1'000'000}, {10, 10, 10, 10, 10}, 2},
      {"by total size", {20, 100}, {60, 30, 30}, 1},
      {"a newest copy above the size cap stays alone", {20, 100}, {10, 10, 500}, 2},
      {"within both caps nothing goes", {5, 100}, {10, 20, 30}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    std::vector<fs::path> written;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      // One second later for each copy, so the names follow the order of writing.
      plat::FakeClock clock(At(int(i)));
      auto f = AsideFiles::Keep(dir.path, "k", std::string(c.sizes[i], 'x'), c.limits);
      ASSERT_TRUE(f);
      written.push_back(*f);
    }
    std::vector<fs::path> want(written.begin() + long(c.keptFromIndex), written.end());
    EXPECT_EQ(AsideFiles::List(dir.path), want);
    size_t dropped = 0;
    // Each removed copy is logged on a line of its own.
    for (auto& l : log.lines) dropped += l.find("removed, the oldest") != std::string::npos;
    EXPECT_EQ(dropped, c.keptFromIndex);
  }
}

TEST(AsideFiles, UnwritableFolderGivesNothingAndSaysSo) {
  testing_support::TempDir dir;
  testing_support::LogCapture log;
  // The subfolder was never made, and Keep does not create it.
  EXPECT_FALSE(AsideFiles::Keep(dir.path / "missing", "k", "v"));
  EXPECT_TRUE(log.Has({"cannot write"}));
}
