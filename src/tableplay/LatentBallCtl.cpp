#include "tableplay/LatentBallCtl.h"

#include <algorithm>

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"

namespace {

/// One text renderer for every marker, made again when the renderer it drew with is gone. Kept
/// for the whole process on purpose: freeing fonts after the program's last renderer is unsafe.
plat::TextRenderer& Text(plat::Renderer& renderer) {
  struct Cache {
    plat::Renderer* renderer = nullptr;
    std::weak_ptr<void> alive;
    std::unique_ptr<plat::TextRenderer> text;
  };
  static auto* cache = new Cache;
  if (!cache->text || cache->renderer != &renderer || cache->alive.expired()) {
    cache->text = std::make_unique<plat::TextRenderer>(renderer);
    cache->renderer = &renderer;
    cache->alive = renderer.aliveToken();
  }
  return *cache->text;
}

}  // namespace

void LatentBallCtl::Init(const ::Ball& b, int index) {
  ball = b;
  material = "Material/LatentBall/Material_LatentBall_" + std::to_string(int(b.Type)) + "_" +
             std::to_string(int(b.Color));
  text = std::to_string(index);
  transform().SetPosition({b.X, 0, b.Z});
}

void LatentBallCtl::Draw(plat::Renderer& renderer, const plat::Camera& camera) {
  plat::Vec2 c = camera.WorldToScreen(transform().position());
  double r = LocalDataMgr::BallRadius * camera.PixelsPerUnit();
  plat::Color color = LocalDataMgr::GetBallColor(ball.Type, ball.Color);
  color.a = 0.45f;
  renderer.FillCircle(c, r, color);
  renderer.DrawCircle(c, r, std::max(1.0, r * 0.12), plat::Color(1, 1, 1, 0.7f));
  if (text.empty()) return;
  // The queue number, centred on the disc, white with a dark outline to read on any colour.
  plat::TextStyle style;
  style.size = std::max(8, static_cast<int>(r * 1.1));
  style.align = plat::TextAlign::Center;
  style.outline = std::max(1, style.size / 10);
  style.bold = true;
  plat::TextRenderer& tr = Text(renderer);
  plat::Vec2 size = tr.Measure(text, style);
  tr.Draw(text, {c.x, c.y - size.y / 2}, style);
}
