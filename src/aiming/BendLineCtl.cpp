#include "aiming/BendLineCtl.h"

#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"

BendLineCtl* BendLineCtl::Create(plat::GameObject& obj, std::shared_ptr<plat::Texture> texture) {
  auto* renderer = obj.AddComponent<plat::LineRenderer>();
  renderer->width = 0.22;
  renderer->startColor = {1, 1, 1, 0.95f};
  renderer->endColor = {1, 1, 1, 0.35f};
  renderer->texture = texture;
  // The same soft dark edge as the aim lines, so the preview reads on every cloth and ball.
  renderer->outline = plat::Color(0.02f, 0.03f, 0.04f, 0.55f);
  renderer->outlineWidth = 1.5;
  renderer->sortingOrder = 7;
  auto* ctl = obj.AddComponent<BendLineCtl>();
  ctl->line = obj.GetComponentHandle<plat::LineRenderer>();
  ctl->material.texture = std::move(texture);
  return ctl;
}

void BendLineCtl::Awake() {
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &BendLineCtl::Event_ClearCheckpoint);
}

void BendLineCtl::OnDestroy() {
  EventMgr::Remove(GameEvent::ClearCheckpoint, this, &BendLineCtl::Event_ClearCheckpoint);
}

void BendLineCtl::SetPos(const std::vector<plat::Vec3>& points) {
  auto l = line.lock();
  if (!l) return;
  l->positions = points;
  if (points.size() < 2) return;
  material.mainTextureScale = {kTilesPerUnit * plat::Vec3::Distance(points.front(), points.back()),
                               1};
  // The line renderer repeats its texture by length: the same number of repeats over the line.
  double repeats = material.mainTextureScale.x;
  l->tileLength = repeats > 1e-9 ? l->Length() / repeats : 0;
}

void BendLineCtl::Hide() {
  if (auto l = line.lock()) l->positions.clear();
}

const std::vector<plat::Vec3>& BendLineCtl::Points() const {
  auto l = line.lock();
  return l ? l->positions : empty_;
}

void BendLineCtl::Event_ClearCheckpoint(const EventPayload&) { Hide(); }
