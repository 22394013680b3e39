// Ball looks from the level data, and the ball and pocket icons built on them.
#include <gtest/gtest.h>

#include <cmath>

#include "leveldata/LocalDataMgr.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/ui/Sprite.h"
#include "presentation/BallArt.h"

TEST(BallArtTest, LooksFollowTheBallsKindColourAndNumber) {
  struct Case {
    int number;
    BallType type;
    BallColor color;
    BallPattern pattern;
  };
  const Case cases[] = {
      {0, BallType::Main, BallColor::None, BallPattern::Plain},
      {1, BallType::Pure, BallColor::Yellow, BallPattern::Solid},
      {7, BallType::Pure, BallColor::Brown, BallPattern::Solid},
      {8, BallType::Black8, BallColor::None, BallPattern::Solid},
      {9, BallType::Flower, BallColor::Yellow, BallPattern::Stripe},
      {15, BallType::Flower, BallColor::Brown, BallPattern::Stripe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    BallLook byKind = BallArt::LookOf(c.type, c.color);
    EXPECT_EQ(byKind, BallArt::LookOfNumber(c.number));
    EXPECT_EQ(byKind.pattern, c.pattern);
    EXPECT_EQ(byKind.number, c.number);
    plat::Color want = c.type == BallType::Main ? plat::Color::White()
                                                : LocalDataMgr::GetBallColor(c.type, c.color);
    EXPECT_EQ(byKind.color, want) << "the table's colours, opaque";
  }
  // Numbers off the set are the cue ball, never a blank or transparent ball.
  for (int n : {-1, 16, 1000}) EXPECT_EQ(BallArt::LookOfNumber(n), BallArt::LookOfNumber(0)) << n;
  EXPECT_EQ(BallArt::LookOf(BallType::Pure, BallColor::None).color.a, 1.0f);
}

TEST(BallArtTest, IconsArePaintedOncePerRendererAndOutOfRangeIndicesAreClamped) {
  auto r = render_test::Headless();
  ASSERT_TRUE(r);
  auto nine = BallArt::BallIcon(*r, 9);
  ASSERT_TRUE(nine && nine->texture);
  EXPECT_EQ(BallArt::BallIcon(*r, 9)->texture, nine->texture);
  EXPECT_NE(BallArt::BallIcon(*r, 10)->texture, nine->texture);
  EXPECT_EQ(BallArt::BallIcon(*r, 99)->texture, BallArt::BallIcon(*r, 0)->texture);

  auto corner = BallArt::PocketIcon(*r, 0), side = BallArt::PocketIcon(*r, 1);
  ASSERT_TRUE(corner && side);
  EXPECT_NE(corner->texture, side->texture);
  for (int i : {2, 3, 5, -4, 40}) EXPECT_EQ(BallArt::PocketIcon(*r, i)->texture, corner->texture) << i;
  EXPECT_EQ(BallArt::PocketIcon(*r, 4)->texture, side->texture);
}

TEST(BallArtTest, PocketIconsDrawnSmallAreDarkOnlyInTheirMouth) {
  // At the size of a goal row's icon the piece around the mouth stays light, so the icon reads
  // as a pocket and not as a dark square.
  constexpr int kSize = 32;
  auto r = render_test::Headless(kSize, kSize);
  ASSERT_TRUE(r);
  auto luma = [&](int x, int y) {
    render_test::Pixel p = render_test::At(*r, x, y);
    return 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
  };
  for (int index : {0, 1}) {
    SCOPED_TRACE(index == 0 ? "corner" : "side");
    auto icon = BallArt::PocketIcon(*r, index);
    ASSERT_TRUE(icon && icon->texture);
    r->Clear(plat::Color::Bytes(20, 60, 40));
    r->DrawSprite(*icon->texture, {0, 0, double(kSize), double(kSize)});
    const double c = kSize / 2.0;
    EXPECT_LT(luma(int(c), int(c)), 30) << "the mouth";
    // The piece between the rim and the edge, all round (the side pocket's disc is narrower).
    const double at = index == 0 ? 0.40 * kSize : 0.38 * kSize;
    for (double deg = 0; deg < 360; deg += 45) {
      const double a = deg * M_PI / 180;
      const int x = int(c + at * std::cos(a)), y = int(c + at * std::sin(a));
      EXPECT_GT(luma(x, y), 90) << "at " << deg << " degrees";
    }
  }
}
