/*
 * Draws a straight line that ends where a ball-sized sphere swept along it first touches
 * something. Create sets up the renderer and then the controller; SetPos runs the sweep and hands
 * the shortened line to the renderer. Whether the line shows depends on two separate flags, which
 * Refresh combines.
 */
#include "aiming/AimLineCtl.h"

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/LineRenderer.h"

using plat::Vec3;

AimLineCtl* AimLineCtl::Create(plat::GameObject& obj, std::shared_ptr<plat::Texture> texture,
                               plat::Color start, plat::Color end, double width) {
  auto* lr = obj.AddComponent<plat::LineRenderer>();
  lr->texture = std::move(texture);
  lr->tileLength = 1.0 / kTilesPerUnit;
  lr->width = width;
  lr->startColor = start;
  lr->endColor = end;
  // A soft dark edge keeps the line readable on every cloth and beside every ball colour.
  lr->outline = plat::Color(0.02f, 0.03f, 0.04f, 0.55f);
  lr->outlineWidth = 1.5;
  lr->sortingOrder = 5;
  auto* ctl = obj.AddComponent<AimLineCtl>();
  ctl->line = obj.GetComponentHandle<plat::LineRenderer>();
  // The line handle is set only after AddComponent, so an Awake that ran inside that call found no
  // renderer to read the colours from.
  ctl->startColor = start;
  ctl->endColor = end;
  return ctl;
}

void AimLineCtl::Awake() {
  if (auto lr = line.lock()) {
    startColor = lr->startColor;
    endColor = lr->endColor;
  }
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &AimLineCtl::Event_ClearCheckpoint);
}

void AimLineCtl::OnDestroy() {
  EventMgr::Remove(GameEvent::ClearCheckpoint, this, &AimLineCtl::Event_ClearCheckpoint);
}

void AimLineCtl::SetPos(Vec3 startPos, Vec3 endPos, double fixedWidth) {
  auto lr = line.lock();
  if (!lr) return;
  Vec3 d = (endPos - startPos).Normalized();
  double length = (endPos - startPos).Length();
  // A cast starting inside a collider does not report it, so the ball the line starts in is
  // ignored; anything else on the way shortens the line to where the sphere touches it.
  auto hit = scene().System<plat::PhysicsWorld>().SphereCast(
      startPos, LocalDataMgr::BallRadius, d, length, ClubsCtl::AimLayerMask());
  // For a line from 0 to 10 with a contact straight ahead at 4, the end moves back by 6, to 4.
  if (hit) endPos = endPos - d * Vec3::Distance(hit->point, endPos);
  lr->SetLine(startPos, endPos);
  // A width of -1 means "derive it": 3 world units at a scale of 0.01 give 300 interface units.
  rectWidth = fixedWidth != -1 ? fixedWidth : (endPos - startPos).Length() / worldUiScale;
  transform().SetPosition(startPos);
}

void AimLineCtl::SetActive(bool active) {
  active_ = active;
  if (!active)
    if (auto lr = line.lock()) lr->SetLine(Vec3::Zero(), Vec3::Zero());
  Refresh();
}

void AimLineCtl::SetColors(plat::Color start, plat::Color end) {
  if (auto lr = line.lock()) {
    lr->startColor = start;
    lr->endColor = end;
  }
}

void AimLineCtl::ResetColors() { SetColors(startColor, endColor); }

void AimLineCtl::SetRendererEnabled(bool on) {
  rendererOn_ = on;
  Refresh();
}

void AimLineCtl::Refresh() {
  // Either flag alone hides the line, so switching one on does not override the other.
  if (auto lr = line.lock()) lr->SetEnabled(active_ && rendererOn_);
}

void AimLineCtl::Event_ClearCheckpoint(const EventPayload&) {
  if (auto lr = line.lock()) lr->SetLine(Vec3::Zero(), Vec3::Zero());
}
