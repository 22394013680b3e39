#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/RenderTestUtil.h"
#include "presentation/BallPainter.h"

using namespace plat;

namespace {

constexpr int kSize = 64;
constexpr double kRadius = 30;

const BallLook kStripe{BallPattern::Stripe, Color::Bytes(28, 120, 200), 10};
const BallLook kSolid{BallPattern::Solid, Color::Bytes(173, 36, 43), 3};
const BallLook kCue{BallPattern::Plain, Color::White(), 0};

struct Rgba {
  int r, g, b, a;
};
Rgba Px(const std::vector<uint8_t>& p, int x, int y) {
  size_t i = (size_t(y) * kSize + x) * 4;
  return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

int DifferentPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 4)
    for (int k = 0; k < 4; ++k)
      if (std::abs(int(a[i + k]) - int(b[i + k])) > 8) {
        ++n;
        break;
      }
  return n;
}

// Mean brightness over the pixels near the centre (the number disc at the identity orientation).
double CentreBrightness(const std::vector<uint8_t>& p) {
  double sum = 0;
  int n = 0;
  for (int y = 28; y < 36; ++y)
    for (int x = 28; x < 36; ++x, ++n) {
      Rgba c = Px(p, x, y);
      sum += (c.r + c.g + c.b) / 3.0;
    }
  return sum / n;
}

}  // namespace

TEST(BallPainterTest, TwoOrientationsOfEachPatternGiveDifferentPixels) {
  BallPainter painter;
  const Quat a = Quat::Yaw(18) * Quat::AxisAngle({1, 0, 0}, 0.42);
  const Quat b = Quat::AxisAngle(Vec3{1, 0.2, 0.7}.Normalized(), 2.2) * a;
  for (const BallLook& look : {kStripe, kSolid, kCue}) {
    SCOPED_TRACE(int(look.pattern));
    auto pa = painter.Paint(look, a, kSize, kRadius);
    auto pb = painter.Paint(look, b, kSize, kRadius);
    EXPECT_GT(DifferentPixels(pa, pb), 100) << "the rotation does not show";
    // The same orientation paints the same picture.
    EXPECT_EQ(pa, painter.Paint(look, a, kSize, kRadius));
  }
}

TEST(BallPainterTest, TurningAboutTheViewAxisTurnsTheStripe) {
  // With the identity the band runs left-right; a quarter yaw turns it to run up-down.
  BallPainter painter;
  auto flat = painter.Paint(kStripe, Quat::Identity(), kSize, kRadius);
  auto turned = painter.Paint(kStripe, Quat::Yaw(90), kSize, kRadius);
  auto blueish = [](Rgba c) { return c.b > c.r + 40; };
  // A point near the left rim on the equator is in the band; near the top rim it is white.
  EXPECT_TRUE(blueish(Px(flat, 8, 32)));
  EXPECT_FALSE(blueish(Px(flat, 32, 8)));
  EXPECT_FALSE(blueish(Px(turned, 8, 32)));
  EXPECT_TRUE(blueish(Px(turned, 32, 8)));
}

TEST(BallPainterTest, OutsideTheBallIsTransparentAndTheRimIsSoft) {
  BallPainter painter;
  auto p = painter.Paint(kSolid, Quat::Identity(), kSize, kRadius);
  EXPECT_EQ(Px(p, 0, 0).a, 0);
  EXPECT_EQ(Px(p, 63, 32).a, 0);
  EXPECT_EQ(Px(p, 32, 32).a, 255);
  int partial = 0;
  for (int x = 0; x < kSize; ++x) partial += Px(p, x, 32).a > 0 && Px(p, x, 32).a < 255;
  EXPECT_GE(partial, 2) << "the rim is not anti-aliased";
}

TEST(BallPainterTest, NumberDiscFacesTheCameraAndHidesWhenTurnedAway) {
  BallPainter painter;
  // Counts white pixels just below the centre (clear of the specular highlight, upper left).
  auto whiteBelowCentre = [](const std::vector<uint8_t>& p) {
    int n = 0;
    for (int y = 33; y < 44; ++y)
      for (int x = 26; x < 38; ++x) {
        Rgba c = Px(p, x, y);
        n += c.r > 150 && c.g > 150 && c.b > 150;
      }
    return n;
  };
  // Identity: the white number disc is in the middle of the red ball; a quarter turn about x
  // moves both discs to the rim.
  auto up = painter.Paint(kSolid, Quat::Identity(), kSize, kRadius);
  auto away = painter.Paint(kSolid, Quat::AxisAngle({1, 0, 0}, M_PI / 2), kSize, kRadius);
  EXPECT_GT(whiteBelowCentre(up), 30) << "no white disc facing the camera";
  EXPECT_EQ(whiteBelowCentre(away), 0) << "the disc should have turned to the side";
  // The ink of the number darkens the disc somewhere near its middle.
  int dark = 0;
  for (int y = 26; y < 38; ++y)
    for (int x = 26; x < 38; ++x) dark += Px(up, x, y).g < 60;
  EXPECT_GT(dark, 4);
}

TEST(BallPainterTest, MissingFontStillPrintsTheNumber) {
  BallPainter painter("/nonexistent/font.ttc");
  auto p = painter.Paint(kSolid, Quat::Identity(), kSize, kRadius);
  int dark = 0;
  for (int y = 24; y < 40; ++y)
    for (int x = 24; x < 40; ++x) dark += Px(p, x, y).g < 60;
  EXPECT_GT(dark, 4) << "the built-in digits are missing";
  EXPECT_GT(CentreBrightness(p), 60);
}

TEST(BallPainterTest, EdgeSizesPaintNothingInsteadOfFailing) {
  BallPainter painter;
  EXPECT_TRUE(painter.Paint(kSolid, {}, 0, 10).empty());
  auto none = painter.Paint(kSolid, {}, 8, 0);
  EXPECT_EQ(none, std::vector<uint8_t>(8 * 8 * 4, 0));
  // A non-normalised orientation paints the same as the normalised one.
  Quat q{0.2, 0.4, 0.1, 0.9};
  Quat big{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
  EXPECT_EQ(painter.Paint(kStripe, big, 32, 15), painter.Paint(kStripe, q.Normalized(), 32, 15));
}

TEST(BallPainterTest, DrawCachesPerOrientationAndStaysWithinCapacity) {
  auto r = render_test::Headless(128, 128);
  ASSERT_TRUE(r);
  BallPainter painter;
  r->Clear(Color::Black());
  painter.Draw(*r, kSolid, Quat::Identity(), {64, 64}, 20);
  painter.Draw(*r, kSolid, Quat::Identity(), {30, 30}, 20);
  EXPECT_EQ(painter.cacheSize(), 1u);
  EXPECT_GT(render_test::At(*r, 52, 64).r, 100) << "the ball is not drawn";
  for (int i = 0; i < int(BallPainter::kCacheCapacity) + 40; ++i)
    painter.DrawBall(*r, kSolid, Quat::Yaw(i * 1.7), {64, 64}, 20);
  EXPECT_LE(painter.cacheSize(), BallPainter::kCacheCapacity);
}

namespace {

// Share of the ball's pixels that show the stripe's blue.
double BandShare(const std::vector<uint8_t>& p) {
  int ball = 0, blue = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      Rgba c = Px(p, x, y);
      if (c.a < 255) continue;
      ++ball;
      blue += c.b > c.r + 40;
    }
  return ball ? double(blue) / ball : 0;
}

}  // namespace

TEST(BallPainterTest, AStripeShowsItsBandFromAboveAtEveryOrientation) {
  // Painted as it lies, a band whose axis faces the camera shows two white caps and a thin
  // coloured ring: from above it would read as a cue ball.
  BallPainter painter;
  for (int roll = 0; roll <= 12; ++roll)
    for (int yaw = 0; yaw < 4; ++yaw) {
      Quat q = Quat::Yaw(yaw * 37.0) * Quat::AxisAngle({1, 0, 0}, roll * M_PI / 12);
      SCOPED_TRACE(testing::Message() << "roll " << roll << " yaw " << yaw);
      EXPECT_GT(BandShare(painter.Paint(kStripe, q, kSize, kRadius)), 0.35);
    }
}

TEST(BallPainterTest, ARollingStripeNeverJumps) {
  // Rolling over the top (the band's axis passing the camera, straight or off to one side),
  // each small turn changes the picture only a little.
  BallPainter painter;
  for (double side : {0.0, 0.35}) {
    Vec3 rollAxis = Vec3{1, 0, side}.Normalized();
    auto before = painter.Paint(kStripe, Quat::Identity(), kSize, kRadius);
    for (int k = 1; k <= 90; ++k) {
      Quat q = Quat::AxisAngle(rollAxis, k * M_PI / 90);
      auto now = painter.Paint(kStripe, q, kSize, kRadius);
      SCOPED_TRACE(testing::Message() << "side " << side << " step " << k);
      EXPECT_LT(DifferentPixels(before, now), 700);
      before = std::move(now);
    }
  }
}

TEST(BallPainterTest, OnlyStripesTurnedNearTheCameraArePaintedOtherwise) {
  const Quat facing = Quat::AxisAngle({1, 0, 0}, -M_PI / 2 + 0.1);  // band axis near the camera
  const Quat mild = Quat::AxisAngle({1, 0, 0}, -0.3);               // within the kept tilt
  struct Row {
    BallLook look;
    Quat q;
    bool changed;
  } rows[] = {{kStripe, facing, true}, {kStripe, mild, false}, {kSolid, facing, false},
              {kCue, facing, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.look.pattern));
    Quat shown = BallPainter::ShownOrientation(row.look, row.q);
    EXPECT_EQ(std::abs(shown.Dot(row.q)) < 1 - 1e-9, row.changed);
  }
}
