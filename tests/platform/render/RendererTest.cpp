/*
 * Draws small scenes with a headless or hidden renderer and compares pixels read back from the
 * frame, covering shapes, blending, textures, render targets and screenshots. Later tests check
 * two behaviours that plain drawing does not show: a clear may be held back until something needs
 * it, and a signature pass turns drawing calls into a number instead of pixels. Drawing state such
 * as target, clip, blend mode and content area persists between calls, so tests put it back before
 * they read or go on.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/render/RenderTestUtil.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace plat;
using render_test::At;
using render_test::Pixel;

TEST(RendererTest, HeadlessScreenshotIsAPngOfTheRightSizeWithContent) {
  struct Case {
    int w, h;
  };
  for (Case c : {Case{72, 128}, Case{96, 128}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto r = render_test::Headless(c.w, c.h);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->width(), c.w);
    EXPECT_EQ(r->height(), c.h);
    r->Clear(Color::Bytes(10, 60, 50));
    r->FillCircle({c.w * 0.5, c.h * 0.5}, 20, Color::Bytes(250, 250, 240));
    testing_support::TempDir dir;
    std::string file = (dir.path / "shot.png").string();
    ASSERT_TRUE(r->Screenshot(file));

    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, c.w);
    EXPECT_EQ(png->h, c.h);
    // Fixes the byte order to red, green, blue, alpha whatever format the loader chose, so the
    // byte indexes below pick the right channels.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<uint32_t> colours;
    for (int y = 0; y < rgba->h; ++y)
      for (int x = 0; x < rgba->w; ++x)
        colours.insert(static_cast<uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x]);
    EXPECT_GE(colours.size(), 2u) << "a uniform picture";
    // The circle is in the middle, the background at the corner.
    const uint8_t* mid =
        static_cast<uint8_t*>(rgba->pixels) + (c.h / 2) * rgba->pitch + c.w / 2 * 4;
    EXPECT_GT(mid[0], 200);
    const uint8_t* corner = static_cast<uint8_t*>(rgba->pixels);
    EXPECT_EQ(corner[1], 60);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
  }
}

TEST(RendererTest, ScreenshotIntoAMissingFolderFailsWithALogLine) {
  auto r = render_test::Headless();
  ASSERT_TRUE(r);
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  EXPECT_FALSE(r->Screenshot((dir.path / "no" / "such" / "shot.png").string()));
  EXPECT_TRUE(log.Has({"screenshot"}));
}

TEST(RendererTest, BadSizeIsRefused) {
  testing_support::LogCapture log;
  EXPECT_EQ(Renderer::Create({.width = 0, .height = 10, .headless = true}), nullptr);
  EXPECT_TRUE(log.Has({"bad size"}));
}

TEST(RendererTest, ConcavePolygonLeavesItsNotchEmpty) {
  auto r = render_test::Headless(40, 40);
  ASSERT_TRUE(r);
  r->Clear(Color::Black());
  // A "U": the notch between the arms stays black, the arms and the base are filled.
  r->FillPolygon({{5, 5}, {15, 5}, {15, 25}, {25, 25}, {25, 5}, {35, 5}, {35, 35}, {5, 35}},
                 Color::White());
  // This point lies between the arms, inside the outline's bounding box but outside the polygon,
  // so a fill that treated the shape as convex would cover it.
  EXPECT_EQ(At(*r, 20, 10).r, 0) << "the notch was filled";
  EXPECT_EQ(At(*r, 10, 10).r, 255);
  EXPECT_EQ(At(*r, 30, 10).r, 255);
  EXPECT_EQ(At(*r, 20, 30).r, 255);
  EXPECT_EQ(At(*r, 2, 2).r, 0);
}

TEST(RendererTest, AdditiveBlendingAddsAndAlphaBlendingMixes) {
  auto r = render_test::Headless(20, 10);
  ASSERT_TRUE(r);
  r->Clear(Color::Bytes(100, 0, 0));
  r->SetBlendMode(BlendMode::Additive);
  r->FillRect({0, 0, 10, 10}, Color::Bytes(100, 0, 0));
  r->SetBlendMode(BlendMode::Alpha);
  r->FillRect({10, 0, 10, 10}, Color::Bytes(0, 0, 0, 128));
  // Adding 100 to 100 gives 200. On the other half, black at 128/255 opacity leaves about half of
  // 100, which is 50.
  EXPECT_NEAR(At(*r, 5, 5).r, 200, 2);
  EXPECT_NEAR(At(*r, 15, 5).r, 50, 2);
}

TEST(RendererTest, TexturedGeometryAndSpritesSampleTheTexture) {
  auto r = render_test::Headless(32, 32);
  ASSERT_TRUE(r);
  // 2×1 texture: red on the left, blue on the right.
  auto tex = Texture::FromPixels(*r, 2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
  ASSERT_TRUE(tex);
  r->Clear(Color::Black());
  r->DrawSprite(*tex, {0, 0, 16, 16});
  // The two texels stretch to 8 pixels each, so the samples at 2 and 13 keep clear of the border
  // at 8, where filtering could mix the colours.
  Pixel left = At(*r, 2, 8), right = At(*r, 13, 8);
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.b, 50);
  EXPECT_GT(right.b, 200);
  // Tint and opacity multiply the texture.
  r->Clear(Color::Black());
  r->DrawSprite(*tex, {0, 0, 16, 16}, 0, {1, 1, 1, 0.5f});
  // Full red at half opacity over black gives about 128.
  EXPECT_NEAR(At(*r, 2, 8).r, 128, 3);
}

TEST(RendererTest, TextureFromAWrongBufferOrFileIsNullWithALogLine) {
  auto r = render_test::Headless();
  ASSERT_TRUE(r);
  testing_support::LogCapture log;
  // A 4x4 picture with four bytes per pixel needs 64 bytes, so 10 must be refused rather than read
  // past the end.
  EXPECT_EQ(Texture::FromPixels(*r, 4, 4, std::vector<uint8_t>(10)), nullptr);
  EXPECT_EQ(Texture::FromFile(*r, "/nonexistent/picture.png"), nullptr);
  EXPECT_EQ(Texture::FromSurface(*r, nullptr), nullptr);
  EXPECT_TRUE(log.Has({"Texture", "4x4"}));
  EXPECT_TRUE(log.Has({"Texture", "/nonexistent/picture.png"}));
}

TEST(RendererTest, TextureOutlivingItsRendererIsSafe) {
  std::shared_ptr<Texture> tex;
  {
    auto r = render_test::Headless();
    ASSERT_TRUE(r);
    // The shared pointer lives outside this block while the renderer is destroyed at its end,
    // leaving the texture object without a renderer.
    tex = Texture::FromPixels(*r, 1, 1, {1, 2, 3, 4});
    ASSERT_TRUE(tex);
  }
  // With the renderer gone the update has to report failure instead of touching the SDL texture.
  EXPECT_FALSE(tex->Update({5, 6, 7, 8}));
  tex.reset();  // must not free the texture a second time
}

TEST(RendererTest, PngRoundTripThroughTextureFromFile) {
  auto r = render_test::Headless(16, 16);
  ASSERT_TRUE(r);
  r->Clear(Color::Bytes(0, 200, 0));
  testing_support::TempDir dir;
  std::string file = (dir.path / "green.png").string();
  ASSERT_TRUE(r->Screenshot(file));
  auto tex = Texture::FromFile(*r, file);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 16);
  r->Clear(Color::Black());
  r->DrawSprite(*tex, {0, 0, 16, 16});
  EXPECT_EQ(At(*r, 8, 8).g, 200);
}

TEST(RendererTest, TranslucentRoundedRectBlendsOnceEverywhere) {
  auto r = render_test::Headless(60, 40);
  ASSERT_TRUE(r);
  r->Clear(Color::Black());
  // The fractional position puts the edges between pixels, where the pieces of the shape could
  // overlap or leave gaps.
  r->FillRoundedRect({5.3, 4.6, 50, 30}, 8, {1, 1, 1, 0.5f});
  // The middle, an edge band and the inside of a corner all get the same single blend.
  for (auto [x, y] : {std::pair{30, 20}, std::pair{7, 20}, std::pair{30, 6}, std::pair{10, 9}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    // One blend of half-opaque white over black gives about 128; a pixel covered by two
    // overlapping pieces would reach about 191.
    EXPECT_NEAR(At(*r, x, y).r, 128, 2);
  }
  // The pixel centre (6.5, 6.5) is about 9.1 from the corner circle's centre (13.3, 12.6), beyond
  // the radius of 8.
  EXPECT_EQ(At(*r, 6, 6).r, 0) << "the corner is not rounded";
  EXPECT_EQ(At(*r, 58, 20).r, 0);

  // A pill of odd height: the two end caps meet in the middle row without a darker seam.
  r->Clear(Color::Black());
  r->FillRoundedRect({4, 10, 50, 21}, 100, {1, 1, 1, 0.5f});
  // With the radius limited to half the height, 10.5, the left cap reaches x = 14.5, so column 12
  // lies in it, and these rows straddle the centre line at 20.5.
  for (int y = 18; y <= 22; ++y) EXPECT_NEAR(At(*r, 12, y).r, 128, 2) << "row " << y;
}

TEST(RendererTest, OpaqueFillKeepsTheBlendModeForWhatFollows) {
  auto r = render_test::Headless(20, 10);
  ASSERT_TRUE(r);
  r->Clear(Color::Black());
  r->FillRect({0, 0, 20, 10}, Color::Bytes(200, 100, 50));
  EXPECT_EQ(At(*r, 5, 5), (Pixel{200, 100, 50, 255}));
  // Half-opaque black over 200 must leave 100. If the opaque fill before it had left blending
  // switched off, the result would be 0.
  r->FillRect({0, 0, 10, 10}, {0, 0, 0, 0.5f});  // still blended, not copied
  EXPECT_NEAR(At(*r, 5, 5).r, 100, 2);
  EXPECT_EQ(At(*r, 5, 5).a, 255);
}

TEST(RendererTest, DrawingIntoATextureAndBack) {
  auto r = render_test::Headless(32, 32);
  ASSERT_TRUE(r);
  auto target = Texture::CreateTarget(*r, 32, 32);
  ASSERT_TRUE(target);
  ASSERT_TRUE(r->SetTarget(target.get()));
  // A transparent start matters here: only the left half is filled next, and the right half must
  // let the screen show through later.
  r->Clear(Color::Clear());
  r->FillRect({0, 0, 16, 32}, Color::Bytes(0, 0, 255));
  ASSERT_TRUE(r->SetTarget(nullptr));
  r->Clear(Color::Bytes(255, 0, 0));
  EXPECT_EQ(At(*r, 24, 16).r, 255) << "the screen was drawn into the texture";
  r->DrawSprite(*target, {0, 0, 32, 32});
  EXPECT_EQ(At(*r, 8, 16), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(At(*r, 24, 16), (Pixel{255, 0, 0, 255})) << "the transparent half covered the screen";

  testing_support::LogCapture log;
  EXPECT_EQ(Texture::CreateTarget(*r, 0, 5), nullptr);
  EXPECT_TRUE(log.Has({"target"}));
}

// OpenGL renderer strings: the drivers that draw in software are told apart from hardware ones.
TEST(RendererTest, SoftwareOpenGlDriversAreRecognisedByTheirRendererString) {
  struct Case {
    const char* gl;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI Intel(R) HD Graphics 620 (KBL GT2)", false},
      {"Software Rasterizer", true},
      {"SWRAST", true},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"", false},  // unknown: trusted to be what it says it is
  };
  // The last argument names the driver string in the failure message, since all cases share one
  // line.
  for (const Case& c : cases) EXPECT_EQ(Renderer::IsSoftwareGl(c.gl), c.software) << c.gl;
}

// A window's renderer as chosen: software when asked, and on a system with no accelerated one
// (the tests' video driver has no OpenGL) the automatic choice falls back to software; either
// way it draws, and the log says which renderer was chosen and why.
TEST(RendererTest, AWindowGetsTheChosenRendererAndSaysWhich) {
  struct Case {
    Renderer::Choice choice;
    const char* says;
  };
  const Case cases[] = {{Renderer::Choice::Software, "software, as asked"},
                        {Renderer::Choice::Auto, "software ("}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    testing_support::LogCapture log;
    auto r = Renderer::Create({.width = 96, .height = 64, .hidden = true, .choice = c.choice});
    ASSERT_TRUE(r);
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // description begins with the expected words.
    EXPECT_EQ(r->description().rfind(c.says, 0), 0u) << r->description();
    EXPECT_TRUE(log.Has({"Renderer: " + r->description()}));
    r->Clear(Color::Bytes(200, 30, 60));
    EXPECT_EQ(render_test::At(*r, 10, 10), (render_test::Pixel{200, 30, 60, 255}));
  }
}

TEST(RendererTest, AClearLeftOutUnderAnOpaqueCopyOnlyWhenTheCopyCoversAll) {
  // A screen cleared to green, then a red opaque copy: where the copy does not reach, the
  // green must still show (the clear waits for the next drawing, it is not lost).
  std::vector<uint8_t> red(size_t(64) * 48 * 4);
  // Sets red and alpha only; the vector starts at zero, so green and blue stay 0 and each pixel is
  // opaque red.
  for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  struct Case {
    const char* what;
    Rect dest;
    bool clip, bars;
  };
  for (const Case& c : {Case{"all of it", {0, 0, 64, 48}, false, false},
                        Case{"part of it", {8, 8, 48, 32}, false, false},
                        Case{"all of it, clipped", {0, 0, 64, 48}, true, false},
                        Case{"all of the content beside bars", {0, 0, 48, 48}, false, true}}) {
    SCOPED_TRACE(c.what);
    auto r = render_test::Headless(64, 48);
    ASSERT_TRUE(r);
    auto tex = Texture::FromPixels(*r, 64, 48, red, false, /*opaque=*/true);
    ASSERT_TRUE(tex);
    // Leaves bars 8 pixels wide at the left and right. Drawing coordinates then start at the
    // area's corner, so the copy at 0 lands at screen column 8.
    if (c.bars) r->SetContentArea({8, 0, 48, 48});
    r->Clear(Color::Bytes(0, 200, 0));
    const Rect clip{0, 0, 32, 48};
    if (c.clip) r->SetClipRect(&clip);
    r->DrawCopy(*tex, c.dest, true);
    r->SetClipRect(nullptr);
    // Back to the whole frame, so that the reads below use screen coordinates and can reach the
    // bars.
    if (c.bars) r->SetContentArea({0, 0, 64, 48});
    EXPECT_EQ(At(*r, 20, 20), (Pixel{255, 0, 0, 255}));
    // Picks a pixel the copy misses where there is one: x = 2 is in the left bar, (60, 40) is
    // right of the clip's edge at 32, and (60, 2) is outside the partial copy, which spans columns
    // 8 to 56.
    const Pixel corner = At(*r, c.bars ? 2 : 60, c.clip ? 40 : 2);
    // True for the first case alone: the clipped copy is also 64 wide but is cut, and the one
    // beside bars is 48 wide.
    if (c.dest.width == 64 && !c.clip)
      EXPECT_EQ(corner, (Pixel{255, 0, 0, 255}));
    else
      EXPECT_EQ(corner, (Pixel{0, 200, 0, 255}));
  }
}

TEST(RendererTest, AClearWaitingIsDoneBeforeOtherDrawingAndBeforeReading) {
  auto r = render_test::Headless(64, 48);
  ASSERT_TRUE(r);
  r->Clear(Color::Bytes(0, 0, 200));
  EXPECT_EQ(At(*r, 5, 5), (Pixel{0, 0, 200, 255}));  // read with nothing drawn
  r->Clear(Color::Bytes(0, 200, 0));
  r->FillRect({0, 0, 10, 10}, Color::Bytes(255, 255, 255));
  EXPECT_EQ(At(*r, 5, 5), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(At(*r, 30, 30), (Pixel{0, 200, 0, 255}));
  // Drawing into a texture in between: the clear still belongs to the screen.
  r->Clear(Color::Bytes(200, 0, 0));
  auto target = Texture::CreateTarget(*r, 8, 8);
  ASSERT_TRUE(target && r->SetTarget(target.get()));
  r->FillRect({0, 0, 8, 8}, Color::Bytes(0, 0, 255));
  r->SetTarget(nullptr);
  // Covers only the top left 8 by 8 pixels, so the check at (30, 30) sees whether the red clear
  // reached the screen and not the texture.
  r->DrawCopy(*target, {0, 0, 8, 8}, true);
  EXPECT_EQ(At(*r, 4, 4), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(At(*r, 30, 30), (Pixel{200, 0, 0, 255}));
}

TEST(RendererTest, ASignatureDrawsNothingAndChangesWithWhatWouldBeDrawn) {
  auto r = render_test::Headless(64, 48);
  ASSERT_TRUE(r);
  std::vector<uint8_t> px(16 * 4, 255);
  auto tex = Texture::FromPixels(*r, 4, 4, px);
  ASSERT_TRUE(tex);
  const Rect clip{0, 0, 20, 20};
  // One picture; each change below alters one thing it draws.
  struct Draw {
    Rect rect{4, 4, 10, 10};
    Color colour = Color::Bytes(200, 40, 40);
    BlendMode blend = BlendMode::Alpha;
    bool clip = false;
    Vec2 dot{30, 30};
  };
  // Signs one picture between the begin and end calls. Blend mode and clip are put back after the
  // rectangle, so those changes affect it alone and each signing starts from the same state.
  auto sign = [&](const Draw& d) {
    r->BeginSignature();
    r->Clear(Color::Bytes(0, 0, 0));
    if (d.clip) r->SetClipRect(&clip);
    r->SetBlendMode(d.blend);
    r->FillRect(d.rect, d.colour);
    r->SetBlendMode(BlendMode::Alpha);
    r->SetClipRect(nullptr);
    r->FillCircle(d.dot, 5, Color::White());
    r->DrawSprite(*tex, {40, 4, 8, 8});
    return r->EndSignature();
  };
  const uint64_t base = sign({});
  // The same picture must give the same number each time, or the comparisons below would prove
  // nothing.
  EXPECT_EQ(sign({}), base);
  r->Clear(Color::Bytes(9, 9, 9));
  EXPECT_EQ(At(*r, 8, 8), (Pixel{9, 9, 9, 255}));  // nothing was drawn while signing
  auto moved = Draw{};
  moved.rect.x = 5;
  auto recoloured = Draw{};
  // A change of 0.01 is about 2.5 steps of 255, so even a faint change of colour must alter the
  // signature.
  recoloured.colour.g += 0.01f;
  auto added = Draw{};
  added.blend = BlendMode::Additive;
  auto clipped = Draw{};
  clipped.clip = true;
  auto rolled = Draw{};
  // Moves the circle by half a pixel, so a signature built from whole-pixel positions could miss
  // it.
  rolled.dot.x = 30.5;
  for (const Draw& d : {moved, recoloured, added, clipped, rolled}) EXPECT_NE(sign(d), base);
  // New pixels in the same texture.
  tex->Update(std::vector<uint8_t>(16 * 4, 128));
  // The drawing calls and the texture object are the same as for base; only the pixel bytes
  // differ, so the signature must also depend on the texture's content.
  EXPECT_NE(sign({}), base);
}
