/*
 * Checks how a top-down orthographic camera converts between screen pixels and world positions.
 * The viewport and half-height set the scale, and the camera position shifts the result. FitWidth
 * derives the half-height from the viewport, so the tests set the viewport before calling it. The
 * conversions are checked against known edges, against each other in a round trip, and against the
 * ray cast from a screen point.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"

using plat::Camera;
using plat::Vec2;
using plat::Vec3;

namespace {

struct AspectCase {
  const char* name;
  double width, height;
  double fitHalfHeight;  // 27 × height ÷ width
};

// For example, 27 × 1280 ÷ 720 = 48 and 27 × 1280 ÷ 960 = 36. The third row has the first one's
// aspect at a larger size, so its result must not change.
const AspectCase kAspects[] = {
    {"9:16", 720, 1280, 48.0},
    {"3:4", 960, 1280, 36.0},
    {"9:16 large", 1080, 1920, 48.0},
};

}  // namespace

TEST(CameraTest, FitRuleKeepsTheHalfWidthAt27) {
  for (const auto& c : kAspects) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(Camera::FitHalfHeight(c.width, c.height), c.fitHalfHeight);
    Camera cam;
    cam.viewport = {c.width, c.height};
    cam.FitWidth();
    // The screen's left and right edges are 27 units from the centre, whatever the aspect.
    EXPECT_NEAR(cam.ScreenToWorld({0, c.height / 2}).x, -27.0, 1e-9);
    EXPECT_NEAR(cam.ScreenToWorld({c.width, c.height / 2}).x, 27.0, 1e-9);
    EXPECT_NEAR(cam.ScreenToWorld({c.width / 2, 0}).z, c.fitHalfHeight, 1e-9);
  }
}

TEST(CameraTest, FitRuleWithoutViewportDoesNotDivideByZero) {
  EXPECT_DOUBLE_EQ(Camera::FitHalfHeight(0, 1280), 27.0);
}

TEST(CameraTest, WorldScreenRoundTripAtBothAspects) {
  // The last point lies off the screen at 3:4, where the view ends at z −2 − 36 = −38; the
  // conversion must hold there as well.
  const Vec3 points[] = {{0, 0, 0}, {-10.5, 0, 20.5}, {13.25, 0, -7.75}, {26.9, 0, -47.9}};
  for (const auto& c : kAspects) {
    Camera cam;
    cam.viewport = {c.width, c.height};
    cam.position = {3, 50, -2};  // off-centre so the offset is exercised
    cam.FitWidth();
    for (Vec3 p : points) {
      SCOPED_TRACE(std::string(c.name) + " x=" + std::to_string(p.x) + " z=" + std::to_string(p.z));
      Vec3 back = cam.ScreenToWorld(cam.WorldToScreen(p));
      EXPECT_NEAR(back.x, p.x, 1e-9);
      EXPECT_NEAR(back.z, p.z, 1e-9);
      // Screen positions map onto the ground plane, so the height comes back as exactly 0.
      EXPECT_EQ(back.y, 0.0);
    }
  }
}

TEST(CameraTest, ScreenAxesFollowTheTopDownView) {
  Camera cam;
  cam.viewport = {720, 1280};
  cam.orthographicHalfHeight = 10;
  Vec2 centre = cam.WorldToScreen({0, 0, 0});
  EXPECT_DOUBLE_EQ(centre.x, 360);
  EXPECT_DOUBLE_EQ(centre.y, 640);
  // +x is to the right, +z is up the screen (smaller pixel y); height does not move a point.
  EXPECT_GT(cam.WorldToScreen({1, 0, 0}).x, centre.x);
  EXPECT_LT(cam.WorldToScreen({0, 0, 1}).y, centre.y);
  EXPECT_EQ(cam.WorldToScreen({0, 5, 0}), centre);
  // 1280 pixels cover twice the half-height, 20 units, hence 64 per unit.
  EXPECT_DOUBLE_EQ(cam.PixelsPerUnit(), 64);
}

TEST(CameraTest, ScreenPointRayStartsAboveAndPointsDown) {
  Camera cam;
  cam.viewport = {960, 1280};
  cam.FitWidth();
  Vec2 s{100, 200};
  plat::Ray ray = cam.ScreenPointToRay(s);
  Vec3 ground = cam.ScreenToWorld(s);
  EXPECT_DOUBLE_EQ(ray.origin.x, ground.x);
  EXPECT_DOUBLE_EQ(ray.origin.z, ground.z);
  EXPECT_GT(ray.origin.y, 10);
  EXPECT_EQ(ray.direction, Vec3(0, -1, 0));
}
