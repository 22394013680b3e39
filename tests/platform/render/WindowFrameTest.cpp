// The window's first size and the portrait area of a wide window.
#include "platform/render/WindowFrame.h"

#include <gtest/gtest.h>

using plat::Rect;
using plat::WindowFrame;
using Size = WindowFrame::Size;

namespace {
// Width divided by height.
constexpr double kPortrait = 9.0 / 16.0;
}

// Fractions are dropped: 1080 * 9 / 16 = 607.5 gives 607, and 600 * 16 / 9 = 1066.7 gives 1066. A
// remembered size too large for the area is scaled by one factor on both sides: 600x1000 in a
// height of 800 shrinks by 0.8 to 480x800, and 2560x800 in a width of 1280 by 0.5 to 1280x400.
TEST(WindowFrame, ChoosesTheTallestPortraitOrTheRememberedSizeWithinTheScreen) {
  struct Case {
    const char* name;
    // `area` is the usable screen; a zero or negative side in `area` or `remembered` makes that
    // size count as unknown.
    Size area, remembered, want;
  };
  const Case cases[] = {
      {"full HD: the height decides", {1920, 1080}, {}, {607, 1080}},
      {"laptop 1280x800", {1280, 800}, {}, {450, 800}},
      {"portrait screen narrower than 9:16: the width decides", {600, 1200}, {}, {600, 1066}},
      {"usable area without a 40-unit panel", {1920, 1040}, {}, {585, 1040}},
      {"remembered size that fits", {1920, 1080}, {500, 900}, {500, 900}},
      {"remembered on a larger screen: shrunk, same shape", {1280, 800}, {600, 1000}, {480, 800}},
      {"remembered wider than the screen", {1280, 800}, {2560, 800}, {1280, 400}},
      {"one remembered side missing: fit instead", {1920, 1080}, {500, 0}, {607, 1080}},
      {"negative remembered size: fit instead", {1920, 1080}, {-5, -9}, {607, 1080}},
      {"no screen size known: the remembered size", {0, 0}, {500, 900}, {500, 900}},
      {"tiny screen: never below 64", {50, 50}, {}, {64, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Size got = WindowFrame::Choose(c.area, c.remembered, kPortrait);
    EXPECT_EQ(got.width, c.want.width);
    EXPECT_EQ(got.height, c.want.height);
  }
}

TEST(WindowFrame, AWideOutputShowsThePortraitGameInTheMiddle) {
  struct Case {
    const char* name;
    int w, h;
    Rect want;
  };
  const Case cases[] = {
      {"fullscreen full HD", 1920, 1080, {656, 0, 607, 1080}},
      {"exactly 9:16", 900, 1600, {0, 0, 900, 1600}},
      {"taller than 9:16: all of it", 600, 1400, {0, 0, 600, 1400}},
      {"slightly wide", 1000, 1600, {50, 0, 900, 1600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WindowFrame::PortraitArea(c.w, c.h, kPortrait), c.want);
  }
}
