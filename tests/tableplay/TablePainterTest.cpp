#include "tableplay/TablePainter.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "tableplay/ClothTextures.h"
#include "tableplay/TableTemplate.h"

namespace {

plat::Camera PortraitCamera() {
  plat::Camera cam;
  cam.viewport = {360, 640};
  cam.position = {0, 50, 0};
  cam.FitWidth(13.5);
  return cam;
}

struct Pixel {
  double r, g, b, a;
};

Pixel At(const TablePainter::Picture& pic, const plat::Camera& cam, plat::Vec3 world) {
  plat::Vec2 s = cam.WorldToScreen(world);
  int x = int(s.x) - pic.x, y = int(s.y) - pic.y;
  if (x < 0 || y < 0 || x >= pic.width || y >= pic.height) return {0, 0, 0, 0};
  const uint8_t* p = &pic.rgba[(size_t(y) * pic.width + x) * 4];
  return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

}  // namespace

// What a player sees at telling places of the table, for a few cloths.
TEST(TablePainter, ShowsClothRailsAndPocketsWhereTheTableHasThem) {
  plat::Camera cam = PortraitCamera();
  auto pocket = TableTemplate::Pockets().front();
  double railMid = TableTemplate::kHalfWidth + TableTemplate::kCushionDepth +
                   TableTemplate::kRailWidth * 0.5;
  for (int cloth : {0, 2, 3, 8}) {
    SCOPED_TRACE(cloth);
    auto pic = TablePainter::Paint(cam, cloth);
    ASSERT_GT(pic.width, 0);
    plat::Color base = ClothTextures::BaseColor(cloth);
    // The middle of the bed is the cloth's own colour, lit a little.
    Pixel mid = At(pic, cam, {0, 0, 3});
    EXPECT_EQ(mid.a, 1.0);
    EXPECT_NEAR(mid.r, base.r * 1.07, 0.06);
    EXPECT_NEAR(mid.g, base.g * 1.07, 0.06);
    EXPECT_NEAR(mid.b, base.b * 1.07, 0.06);
    // The middle of a pocket is a dark hole.
    Pixel hole = At(pic, cam, pocket.hole);
    EXPECT_EQ(hole.a, 1.0);
    EXPECT_LT(hole.r + hole.g + hole.b, 0.15);
    // The rail between two sights is wood: opaque, red over green over blue.
    Pixel rail = At(pic, cam, {railMid, 0, TableTemplate::kHalfLength * 0.375});
    EXPECT_EQ(rail.a, 1.0);
    EXPECT_GT(rail.r, rail.g);
    EXPECT_GT(rail.g, rail.b);
    // Past the rails nothing is painted, so the backdrop shows.
    EXPECT_EQ(At(pic, cam, {railMid + 2, 0, 0}).a, 0.0);
  }
}

// The same cloth and view give the same picture, pixel for pixel (the rows are painted on
// several threads).
TEST(TablePainter, SameInputsGiveTheSamePicture) {
  plat::Camera cam = PortraitCamera();
  auto a = TablePainter::Paint(cam, 5);
  auto b = TablePainter::Paint(cam, 5);
  EXPECT_EQ(a.rgba, b.rgba);
  EXPECT_NE(a.rgba, TablePainter::Paint(cam, 6).rgba);
}

// A view that does not reach the table paints nothing.
TEST(TablePainter, AViewAwayFromTheTablePaintsNothing) {
  plat::Camera cam = PortraitCamera();
  cam.position = {400, 50, 0};
  auto pic = TablePainter::Paint(cam, 0);
  EXPECT_EQ(pic.width * pic.height, 0);
}
