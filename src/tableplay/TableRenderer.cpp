#include "tableplay/TableRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureCache.h"
#include "tableplay/MainCamera.h"
#include "tableplay/TableCtl.h"
#include "tableplay/TablePainter.h"

namespace {
const char* const kBodySlot = "table_body";  // the renderer cache's slot of the painted body
}  // namespace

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
  const ClothTextures::Picture* cloth = table ? table->material.mainTexture.get() : nullptr;
  // Without render targets the table is painted on the screen every frame: the kept body serves.
  if (!SDL_GetRenderTarget(r.sdl())) return DrawTable(r, cam, cloth);
  // Into the layer's picture, which keeps the table from now on: no texture of the whole body is
  // made or kept beside it (a level load held the layer, the body's pixels and their texture,
  // three screen-sized pictures); the body goes on in bands of rows, each pixel as before.
  r.textures().Remove(kBodySlot);
  const TablePainter::Picture body = TablePainter::Paint(cam, cloth ? cloth->index : 0);
  constexpr int kBandRows = 64;
  const size_t rowBytes = size_t(body.width) * 4;
  for (int y = 0; y < body.height; y += kBandRows) {
    const int rows = std::min(kBandRows, body.height - y);
    const std::vector<uint8_t> band(body.rgba.begin() + ptrdiff_t(y * rowBytes),
                                    body.rgba.begin() + ptrdiff_t((y + rows) * rowBytes));
    if (auto tex = plat::Texture::FromPixels(r, body.width, rows, band))
      r.DrawSprite(*tex, {double(body.x), double(body.y + y), double(body.width), double(rows)});
  }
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
  auto tex = r.textures().GetOrReplace(kBodySlot, key, [&]() -> std::shared_ptr<plat::Texture> {
    TablePainter::Picture body = TablePainter::Paint(cam, cloth);  // freed once in the texture
    return body.width > 0 ? plat::Texture::FromPixels(r, body.width, body.height, body.rgba)
                          : nullptr;
  });
  if (!tex) return;
  r.DrawSprite(*tex, TablePainter::Area(cam));
}
