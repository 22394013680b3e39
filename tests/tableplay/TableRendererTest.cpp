// Seen through a closer camera inside the play view, the table's kept picture is cut to it.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "tableplay/TableRenderer.h"

using plat::Camera;

TEST(TableRendererTest, ACloserViewInsideThePlayViewIsCutFromItsPicture) {
  Camera main;
  main.viewport = {720, 1280};
  main.orthographicHalfHeight = 24;  // 13.5 × 24 world units either side of (0, 0)
  main.position = {0, 50, 0};
  struct Case {
    const char* what;
    double x, z, halfHeight;
    bool closer;
    plat::Rect part;
  };
  const Case cases[] = {
      {"the play view itself", 0, 0, 24, false, {}},
      {"twice as close, centred", 0, 0, 12, true, {180, 320, 360, 640}},
      // One world unit is 1280 / 48 pixels of the play view.
      {"twice as close, 3 units right and 6 up", 3, 6, 12, true, {260, 160, 360, 640}},
      {"further away than the play view", 0, 0, 30, false, {}},
  };
  for (const Case& c : cases) {
    Camera view = main;
    view.position.x = c.x;
    view.position.z = c.z;
    view.orthographicHalfHeight = c.halfHeight;
    EXPECT_EQ(TableRenderer::IsCloserView(view, main), c.closer) << c.what;
    if (!c.closer) continue;
    plat::Rect part = TableRenderer::PartOf(main, view);
    EXPECT_NEAR(part.x, c.part.x, 1e-9) << c.what;
    EXPECT_NEAR(part.y, c.part.y, 1e-9) << c.what;
    EXPECT_NEAR(part.width, c.part.width, 1e-9) << c.what;
    EXPECT_NEAR(part.height, c.part.height, 1e-9) << c.what;
  }
  Camera other = main;
  other.viewport = {1080, 1920};
  other.orthographicHalfHeight = 12;
  EXPECT_FALSE(TableRenderer::IsCloserView(other, main)) << "another screen size is its own view";
}
