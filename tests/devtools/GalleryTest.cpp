// The picture gallery: the widget pages and the effects sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "devtools/Gallery.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

bool IsPng(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  char head[8] = {};
  in.read(head, 8);
  return in && std::equal(head, head + 8, "\x89PNG\r\n\x1a\n");
}

}  // namespace

TEST(Gallery, WritesTheEffectPicturesIntoItsOwnFolder) {
  testing_support::TempDir dir;
  auto written = Gallery::WritePictures(dir.path.string());
  const fs::path effects = dir.path / "effects";
  EXPECT_NE(std::find(written.begin(), written.end(), effects.string()), written.end());
  int pictures = 0;
  bool goal = false, gold = false;
  for (auto& e : fs::directory_iterator(effects)) {
    SCOPED_TRACE(e.path().string());
    EXPECT_TRUE(IsPng(e.path()));
    ++pictures;
    std::string name = e.path().filename().string();
    goal |= name.rfind("particle_10000_", 0) == 0;
    gold |= name.rfind("ui_10007_", 0) == 0;
  }
  // Every particle effect (8) and interface effect (13), a toast and a glyph text.
  EXPECT_GE(pictures, 23);
  EXPECT_TRUE(goal);
  EXPECT_TRUE(gold);
  // The widget pages are still there beside it.
  for (auto& f : written) {
    if (f == effects.string()) continue;
    EXPECT_TRUE(IsPng(f)) << f;
  }
}
