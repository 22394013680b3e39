#include "tableplay/TableRenderer.h"

#include <cstdio>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "tableplay/MainCamera.h"
#include "tableplay/TableCtl.h"
#include "tableplay/TablePainter.h"

std::string TableRenderer::CacheKey(const plat::Camera& cam) const {
  auto table = tableCtl.lock();
  auto pic = table ? table->material.mainTexture : nullptr;
  char key[160];
  std::snprintf(key, sizeof key, "%d %a %a %a %a %a %a %a %a %a", pic ? pic->index : -1,
                cam.position.x, cam.position.z, cam.orthographicHalfHeight, cam.viewport.x,
                cam.viewport.y, backdrop.r, backdrop.g, backdrop.b, backdrop.a);
  return key;
}

void TableRenderer::Draw(plat::Renderer& r, const plat::Camera& cam) {
  // Seen through a closer camera inside the main view (the replay camera), the main view's
  // picture is cut to it: the costly painting happens once, not at every move of the camera.
  MainCamera* main = MainCamera::Instance();
  if (main && IsCloserView(cam, main->camera)) {
    const plat::Camera& painted = main->camera;
    plat::Rect part = PartOf(painted, cam);
    layer_.Draw(r, CacheKey(painted), backdrop.a >= 1, [&] { Paint(r, painted); }, &part);
    return;
  }
  layer_.Draw(r, CacheKey(cam), backdrop.a >= 1, [&] { Paint(r, cam); });
}

bool TableRenderer::IsCloserView(const plat::Camera& view, const plat::Camera& main) {
  if (view.viewport != main.viewport || view.orthographicHalfHeight <= 0) return false;
  if (view.position.x == main.position.x && view.position.z == main.position.z &&
      view.orthographicHalfHeight == main.orthographicHalfHeight)
    return false;
  return view.orthographicHalfHeight <= main.orthographicHalfHeight;
}

plat::Rect TableRenderer::PartOf(const plat::Camera& main, const plat::Camera& view) {
  plat::Vec2 a = main.WorldToScreen(view.ScreenToWorld({0, 0}));
  plat::Vec2 b = main.WorldToScreen(view.ScreenToWorld(view.viewport));
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

void TableRenderer::Paint(plat::Renderer& r, const plat::Camera& cam) {
  r.Clear(backdrop);
  auto table = tableCtl.lock();
  DrawTable(r, cam, table ? table->material.mainTexture.get() : nullptr);
}

void TableRenderer::DrawTable(plat::Renderer& r, const plat::Camera& cam,
                              const ClothTextures::Picture* pic) {
  // The body is worked out pixel by pixel at the screen's resolution (costly), so the last one
  // painted is kept in the renderer's cache for its cloth and view: entering another level on
  // the same table does not paint it again. One is kept: each is as large as the screen.
  int cloth = pic ? pic->index : 0;
  char key[160];
  std::snprintf(key, sizeof key, "%d %a %a %a %a %a", cloth, cam.position.x, cam.position.z,
                cam.orthographicHalfHeight, cam.viewport.x, cam.viewport.y);
  TablePainter::Picture body;
  auto tex = r.textures().GetOrReplace("table_body", key, [&] {
    body = TablePainter::Paint(cam, cloth);
    return body.width > 0 ? plat::Texture::FromPixels(r, body.width, body.height, body.rgba)
                          : nullptr;
  });
  if (!tex) return;
  r.DrawSprite(*tex, TablePainter::Area(cam));
}
