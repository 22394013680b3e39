// The effect gallery writes one picture per effect, plus a toast and a glyph text.
#include <gtest/gtest.h>

#include <filesystem>

#include "presentation/EffectGallery.h"
#include "support/TempDir.h"

namespace {

TEST(EffectGalleryTest, WritesAPictureOfEveryEffectToastAndGlyphText) {
  testing_support::TempDir dir;
  int n = WriteEffectGallery(dir.path.string());
  EXPECT_EQ(n, 8 + 13 + 2);
  for (const char* f : {"particle_10000_Goal.png", "ui_10007_GoldPrompt.png", "toast.png",
                        "glyph_text.png"})
    EXPECT_TRUE(std::filesystem::exists(dir.path / f)) << f;
}

}  // namespace
