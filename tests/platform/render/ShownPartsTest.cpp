// The parts of a picture that show: they hold every visible pixel once, and a picture copied
// part by part changes the screen exactly as one copy of the whole picture does.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "RenderTestUtil.h"
#include "platform/render/ShownParts.h"
#include "platform/render/Texture.h"
#include "support/PixelBytes.h"

using namespace plat;

namespace {

using AlphaAt = std::function<uint8_t(int x, int y)>;

// RGBA bytes of a w×h picture whose alpha is `alpha` (colours arbitrary).
std::vector<uint8_t> Picture(int w, int h, const AlphaAt& alpha) {
  // Widened to size_t before multiplying, so the byte count is not computed in int.
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      // The colours wrap at 256: x = 40, y = 0 gives 280, stored as 24.
      p[0] = uint8_t(x * 7 + y);
      p[1] = uint8_t(y * 5);
      p[2] = uint8_t(x ^ y);
      p[3] = alpha(x, y);
    }
  return px;
}

// Half-open: lo is inside, hi is not, so In(x, 5, 40) spans 35 columns.
bool In(int v, int lo, int hi) { return v >= lo && v < hi; }

// Counts for each pixel how many parts hold it. A visible pixel must be held, no pixel may be held
// twice, and clear pixels may be held as long as the total area stays small enough.
TEST(ShownParts, HoldEveryVisiblePixelOnceAndLeaveOutClearSpace) {
  struct Case {
    const char* name;
    int w, h;
    AlphaAt alpha;
    bool parts;  // false: the whole picture is to be copied
  };
  // A fixed seed gives the same dots on every run.
  std::mt19937 rng(7);
  std::vector<uint8_t> dots(300 * 90);
  // About one pixel in 600 is set, some 45 of the 27,000; 1 + rng() % 255 keeps a chosen dot's
  // alpha from being 0.
  for (auto& d : dots) d = rng() % 600 == 0 ? uint8_t(1 + rng() % 255) : 0;
  const std::vector<Case> cases = {
      {"two words far apart", 240, 40, [](int x, int y) -> uint8_t {
         return (In(x, 5, 40) && In(y, 10, 31)) || (In(x, 120, 181) && In(y, 13, 29)) ? 200 : 0;
       }, true},
      {"a hollow frame", 160, 160, [](int x, int y) -> uint8_t {
         // The border touches all four sides, so one bounding box would cover the whole picture
         // although only 2,496 of 25,600 pixels show.
         return x < 4 || y < 4 || x >= 156 || y >= 156 ? 255 : 0;
       }, true},
      {"a few scattered dots", 300, 90, [&](int x, int y) { return dots[size_t(y) * 300 + x]; }, true},
      {"a faint pixel in each corner", 100, 100, [](int x, int y) -> uint8_t {
         // Alpha 1 is the faintest that is not clear, and it still has to be held.
         return (x == 0 || x == 99) && (y == 0 || y == 99) ? 1 : 0;
       }, true},
      {"everything shows", 120, 80, [](int, int) -> uint8_t { return 90; }, false},
      {"too small to be worth it", 40, 40, [](int x, int) -> uint8_t { return x < 3 ? 255 : 0; }, false},
      {"nothing shows", 120, 80, [](int, int) -> uint8_t { return 0; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> px = Picture(c.w, c.h, c.alpha);
    // Starts at the first pixel's alpha, the fourth RGBA byte; the last argument is the length of
    // a row in bytes.
    const std::vector<PixelRect> parts = ShownParts::Find(px.data() + 3, c.w, c.h, c.w * 4);
    EXPECT_EQ(!parts.empty(), c.parts);
    // An empty list means the picture is copied whole, which leaves no parts to check.
    if (parts.empty()) continue;
    std::vector<int> held(size_t(c.w) * c.h, 0);
    long area = 0;
    for (const PixelRect& p : parts) {
      // Must come before the counting below: a part reaching outside the picture would write past
      // the end of `held`.
      ASSERT_TRUE(p.w > 0 && p.h > 0 && p.x >= 0 && p.y >= 0 && p.x + p.w <= c.w && p.y + p.h <= c.h);
      area += long(p.w) * p.h;
      for (int y = p.y; y < p.y + p.h; ++y)
        for (int x = p.x; x < p.x + p.w; ++x) ++held[size_t(y) * c.w + x];
    }
    int missed = 0, twice = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const int n = held[size_t(y) * c.w + x];
        twice += n > 1;
        // Only a visible pixel that no part holds counts as missed.
        missed += n == 0 && c.alpha(x, y) != 0;
      }
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(twice, 0);
    // Under 80 percent of the picture, kept in whole numbers: for 240 by 40 the parts must cover
    // fewer than 7,680 pixels.
    EXPECT_LT(area * 10, long(c.w) * c.h * 8);  // it leaves out clear space
  }
}

TEST(ShownParts, APictureCopiedByItsPartsChangesTheScreenAsOneCopy) {
  auto r = render_test::Headless(200, 120);
  ASSERT_TRUE(r);
  // Two blobs of every alpha with clear space between and around them.
  const int w = 150, h = 60;
  std::vector<uint8_t> px = Picture(w, h, [](int x, int y) -> uint8_t {
    const bool blob = (In(x, 4, 50) && In(y, 6, 40)) || (In(x, 90, 141) && In(y, 20, 55));
    return blob ? uint8_t((x * 37 + y * 11) % 256) : 0;
  });
  // The surface uses the bytes of `px` without copying them, so `px` has to outlive it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(s);
  auto tex = Texture::FromSurface(*r, s);
  SDL_FreeSurface(s);
  ASSERT_TRUE(tex);
  // A copy, because the texture's own list is replaced again and again below.
  const std::vector<PixelRect> parts = tex->shownParts();
  // With a single part, drawing by parts would hardly differ from drawing the whole.
  ASSERT_GT(parts.size(), 1u) << "the software renderer finds a surface picture's parts";

  struct Case {
    const char* name;
    BlendMode blend;
    Color tint;
    Rect at;
    bool clip;
  };
  const std::vector<Case> cases = {
      {"blended", BlendMode::Alpha, Color::White(), {20, 30, w, h}, false},
      {"faded and tinted", BlendMode::Alpha, {0.6f, 0.9f, 0.3f, 0.45f}, {31, 17, w, h}, false},
      {"added", BlendMode::Additive, {1, 1, 1, 0.8f}, {20, 30, w, h}, false},
      {"partly off the screen's top left", BlendMode::Alpha, Color::White(), {-70, -25, w, h}, false},
      {"partly off the bottom right", BlendMode::Alpha, {1, 1, 1, 0.7f}, {120, 90, w, h}, false},
      {"inside a clip", BlendMode::Alpha, Color::White(), {20, 30, w, h}, true},
  };
  // Draws one complete frame and returns its bytes. Clip and blend mode are reset at the start and
  // at the end, so nothing carries over from one case to the next.
  auto frame = [&](const Case& c) {
    r->SetClipRect(nullptr);
    r->SetBlendMode(BlendMode::Alpha);
    r->Clear(Color::Bytes(30, 90, 60));
    // Translucent stripes 6 wide, one every 13 pixels, make the ground uneven, so a pixel blended
    // twice or misplaced can show in the comparison.
    for (int x = 0; x < r->width(); x += 13)
      r->FillRect({double(x), 0, 6, double(r->height())}, Color::Bytes(230, 120, 40, 160));
    // Cuts through both blobs: drawn at x = 20 they span 24 to 70 and 110 to 161, while the clip
    // runs from 45 to 115.
    const Rect clip{45, 35, 70, 50};
    if (c.clip) r->SetClipRect(&clip);
    r->SetBlendMode(c.blend);
    r->DrawSprite(*tex, c.at, 0, c.tint);
    r->SetBlendMode(BlendMode::Alpha);
    r->SetClipRect(nullptr);
    return testing_support::PixelBytes(*r);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tex->SetShownParts(parts);
    const std::vector<uint8_t> byParts = frame(c);
    // With no parts set, the same frame is drawn as one whole copy, the reference for this case.
    tex->SetShownParts({});
    const std::vector<uint8_t> whole = frame(c);
    // Two empty results would compare equal and prove nothing.
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(byParts, whole);
  }
  // Drawing into it forgets the parts (they no longer describe its pixels).
  tex->SetShownParts(parts);
  // The loop above left the list empty, so the parts are set again first; otherwise the check
  // below would pass without this call doing anything.
  tex->MarkChanged();
  EXPECT_TRUE(tex->shownParts().empty());
}

}  // namespace
