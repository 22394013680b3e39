#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderTestUtil.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/Texture.h"
#include "support/LogCapture.h"

using namespace plat;

namespace {

// Number of pixels that differ from the cleared background.
int InkedPixels(const Renderer& r) {
  SDL_Surface* s = r.ReadPixels();
  int n = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      n += p[0] > 40 || p[1] > 40 || p[2] > 40;
    }
  SDL_FreeSurface(s);
  return n;
}

}  // namespace

TEST(TextRendererTest, ChineseAndPortugueseAccentsRender) {
  auto r = render_test::Headless(400, 80);
  ASSERT_TRUE(r);
  TextRenderer text(*r);
  if (!text.available()) GTEST_SKIP() << "the CJK font is not installed";
  const char* samples[] = {"把每一颗球都打进袋", "Encaçape todas as bolas", "ÀÉÍÓÚ ãõ âêô ç €"};
  for (const char* s : samples) {
    SCOPED_TRACE(s);
    r->Clear(Color::Black());
    Rect drawn = text.Draw(s, {10, 10}, {.size = 28});
    EXPECT_GT(drawn.width, 20);
    EXPECT_GT(drawn.height, 10);
    EXPECT_GT(InkedPixels(*r), 100);
  }
}

TEST(TextRendererTest, AlignmentPlacesTheTextAroundTheAnchor) {
  auto r = render_test::Headless(300, 60);
  ASSERT_TRUE(r);
  TextRenderer text(*r);
  if (!text.available()) GTEST_SKIP() << "the CJK font is not installed";
  struct Case {
    TextAlign align;
    double expectLeft;  // as a function of the width below
  };
  Vec2 size = text.Measure("Velvet Cue", {.size = 24});
  ASSERT_GT(size.x, 0);
  for (auto [align, left] : {Case{TextAlign::Left, 150}, Case{TextAlign::Center, 150 - size.x / 2},
                             Case{TextAlign::Right, 150 - size.x}}) {
    Rect rc = text.Draw("Velvet Cue", {150, 5}, {.size = 24, .align = align});
    EXPECT_NEAR(rc.x, left, 1.0);
  }
}

TEST(TextRendererTest, CacheKeysOnColourAndStyle) {
  auto r = render_test::Headless(200, 60);
  ASSERT_TRUE(r);
  TextRenderer text(*r);
  if (!text.available()) GTEST_SKIP() << "the CJK font is not installed";
  auto a = text.Render("Gold", {.size = 20});
  EXPECT_EQ(text.Render("Gold", {.size = 20}), a);
  EXPECT_NE(text.Render("Gold", {.size = 20, .color = Color::Black()}), a);
  auto outlined = text.Render("Gold", {.size = 20, .outline = 2});
  ASSERT_TRUE(outlined);
  EXPECT_GT(outlined->width(), a->width());  // the outline adds its width on both sides
  TextStyle wrapped{.size = 20, .wrapWidth = 60};
  auto lines = text.Render("Pocket every ball to win the level!", wrapped);
  ASSERT_TRUE(lines);
  EXPECT_LE(lines->width(), 60);
  EXPECT_GT(lines->height(), a->height() * 2);
  EXPECT_EQ(text.cacheSize(), 4u);
}

// Many different texts (a counting number, large titles): the cache stays within its count and
// byte bounds by dropping the texts used longest ago, and a text in use each frame stays cached.
TEST(TextRendererTest, CacheDropsTheLeastRecentlyUsedTextsToStayWithinItsBounds) {
  auto r = render_test::Headless(200, 60);
  ASSERT_TRUE(r);
  TextRenderer text(*r);
  if (!text.available()) GTEST_SKIP() << "the CJK font is not installed";
  struct Case {
    const char* name;
    int size;  // large texts reach the byte bound first, small ones the count
  };
  for (const Case& c : {Case{"small", 12}, Case{"large", 160}}) {
    SCOPED_TRACE(c.name);
    text.ClearCache();
    auto kept = text.Render("Level", {.size = c.size});
    auto first = text.Render("0", {.size = c.size});
    ASSERT_TRUE(kept && first);
    for (int i = 1; i < int(TextRenderer::kMaxCached) * 2; ++i) {
      ASSERT_TRUE(text.Render(std::to_string(i), {.size = c.size}));
      EXPECT_EQ(text.Render("Level", {.size = c.size}), kept) << "used every frame: " << i;
      ASSERT_LE(text.cacheSize(), TextRenderer::kMaxCached);
      ASSERT_LE(text.cacheBytes(), TextRenderer::kMaxCachedBytes);
    }
    EXPECT_NE(text.Render("0", {.size = c.size}), first) << "unused since the start: made again";
  }
}

// Frame after frame a counter rolls through new values (a gold count going up): the cache keeps
// no more than kKeptBytes of texts, the label drawn every frame stays, and the values shown
// long ago are made again when asked for.
TEST(TextRendererTest, ACounterRollingFrameAfterFrameLeavesNoMoreThanTheKeptBytes) {
  auto r = render_test::Headless(200, 60);
  ASSERT_TRUE(r);
  TextRenderer text(*r);
  if (!text.available()) GTEST_SKIP() << "the CJK font is not installed";
  auto label = text.Render("Gold", {.size = 31});
  auto first = text.Render("0", {.size = 31});
  ASSERT_TRUE(label && first);
  size_t largest = 0;
  for (int value = 1; value < 2000; ++value) {
    r->Present();
    auto shown = text.Render(std::to_string(value), {.size = 31});
    ASSERT_TRUE(shown);
    largest = std::max(largest, size_t(shown->width()) * shown->height() * 4);
    ASSERT_EQ(text.Render("Gold", {.size = 31}), label) << "drawn every frame: " << value;
    ASSERT_LE(text.cacheBytes(), TextRenderer::kKeptBytes + largest) << value;
  }
  EXPECT_GT(text.cacheBytes(), TextRenderer::kKeptBytes / 2) << "the bound is used, not emptied";
  EXPECT_NE(text.Render("0", {.size = 31}), first) << "shown long ago: made again";
}

// One frame drawing more text than kKeptBytes (large titles) keeps all of it: drawing the same
// texts again in that frame makes none of them again. Once frames move on, the cache goes back
// within the bound as new texts come.
TEST(TextRendererTest, TextsOfTheFrameBeingDrawnStayBeyondTheKeptBytes) {
  auto r = render_test::Headless(200, 60);
  ASSERT_TRUE(r);
  TextRenderer text(*r);
  if (!text.available()) GTEST_SKIP() << "the CJK font is not installed";
  auto title = [](int i) { return "Title " + std::to_string(i); };
  std::vector<std::shared_ptr<Texture>> made;
  size_t bytes = 0;
  for (int i = 0; i < 30; ++i) {
    made.push_back(text.Render(title(i), {.size = 100}));
    ASSERT_TRUE(made.back());
    bytes += size_t(made.back()->width()) * made.back()->height() * 4;
  }
  ASSERT_GT(bytes, 2 * TextRenderer::kKeptBytes);
  ASSERT_LT(bytes, TextRenderer::kMaxCachedBytes);
  for (size_t i = 0; i < made.size(); ++i)
    EXPECT_EQ(text.Render(title(int(i)), {.size = 100}), made[i]) << "dropped mid-frame: " << i;
  r->Present();
  ASSERT_TRUE(text.Render("next frame", {.size = 100}));
  EXPECT_LE(text.cacheBytes(), TextRenderer::kKeptBytes);
}

// Texts at ever new sizes (a size animated by hand) open ever new fonts: the fonts used least
// recently are closed so that their number stays bounded, and a text at a closed font's size
// is made as before when asked for again.
TEST(TextRendererTest, FontsOpenStayWithinTheirBoundWhileTextsGoThroughManySizes) {
  auto r = render_test::Headless(300, 200);
  ASSERT_TRUE(r);
  TextRenderer text(*r);
  if (!text.available()) GTEST_SKIP() << "the CJK font is not installed";
  auto early = text.Render("Gold 12", {.size = 30});
  ASSERT_TRUE(early);
  for (int size = 8; size < 8 + 3 * int(TextRenderer::kMaxFonts); ++size) {
    ASSERT_TRUE(text.Render("+10", {.size = size, .outline = 2, .bold = true}));
    ASSERT_TRUE(text.Render("Level " + std::to_string(size), {.size = 40}));
    ASSERT_LE(text.fontCount(), TextRenderer::kMaxFonts);
  }
  text.ClearCache();  // the size-30 font was closed long ago: made again, the same size
  auto again = text.Render("Gold 12", {.size = 30});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->width(), early->width());
  EXPECT_EQ(again->height(), early->height());
  EXPECT_LE(text.fontCount(), TextRenderer::kMaxFonts);
}

TEST(TextRendererTest, MissingFontLogsOnceAndDrawsNothing) {
  auto r = render_test::Headless(100, 40);
  ASSERT_TRUE(r);
  testing_support::LogCapture log;
  TextRenderer text(*r, "/nonexistent/font.ttc");
  r->Clear(Color::Black());
  EXPECT_FALSE(text.available());
  Rect drawn = text.Draw("Hello 你好", {0, 0}, {.size = 20});
  text.Draw("again", {0, 0}, {.size = 30, .outline = 1});
  EXPECT_EQ(drawn.width, 0);
  EXPECT_EQ(text.Measure("x", {}).x, 0);
  EXPECT_EQ(InkedPixels(*r), 0);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Has({"/nonexistent/font.ttc"}));
}

TEST(TextRendererTest, EmptyTextDrawsNothingWithoutComplaint) {
  auto r = render_test::Headless(50, 20);
  ASSERT_TRUE(r);
  testing_support::LogCapture log;
  TextRenderer text(*r);
  EXPECT_EQ(text.Render("", {}), nullptr);
  EXPECT_EQ(text.Draw("", {0, 0}, {}).width, 0);
  EXPECT_EQ(text.Render("x", {.size = 0}), nullptr);
  EXPECT_TRUE(log.lines.empty());
}
