/*
 * Flashes a bar when a guard is struck during a shot. OnCollisionEnter resets the image and starts
 * two tweens that write its alpha and rotation, and Draw reads those values, so `image` is the
 * only link between them.
 */
#include "tableplay/MianBallProtectCtl.h"

#include "foundation/GameState.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TweenSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tableplay/GameMgr.h"
#include "tableplay/PlayView.h"

void MianBallProtectCtl::OnCollisionEnter(const plat::Collision& collision) {
  GameMgr* mgr = GameMgr::Instance();
  if (!mgr || mgr->GameState != GameState::Pow) return;
  // Stopped first, or a second hit within 0.6 s would leave two pairs of tweens writing the same
  // fields.
  tw.Kill();
  tw2.Kill();
  image.color = plat::Color::White();
  image.rotationZ = 15;
  if (plat::Engine* engine = plat::Engine::Current()) {
    tw = engine->tweens().Fade(&gameObject(), [this] { return double(image.color.a); },
                               [this](double a) { image.color.a = float(a); }, 0, 0.6);
    tw2 = engine->tweens().Float(&gameObject(), [this] { return image.rotationZ; },
                                 [this](double r) { image.rotationZ = r; }, -15, 0.6);
  }
  // The contact list may be empty, and front() is undefined then, so the guard's own position
  // stands in.
  plat::Vec3 at = collision.contacts.empty() ? transform().position()
                                             : collision.contacts.front().point;
  PlayView::Get().ShowParticle(PlayParticle::MainBallProtectLight, at);
}

// A soft white bar across the pocket mouth, turned by the flash's rotation.
void MianBallProtectCtl::Draw(plat::Renderer& renderer, const plat::Camera& camera) {
  if (image.color.a <= 0.001f) return;
  plat::Vec3 c = transform().position();
  plat::Vec3 across = transform().right() * (image.size / 2);
  double a = image.rotationZ * M_PI / 180.0;
  plat::Vec3 fwd = transform().forward();
  // Half the bar, drawn both ways from the centre: at 15° and size 2.2 it reaches 1.06 along right
  // and 0.28 along forward.
  plat::Vec3 dir = across * std::cos(a) + fwd * (image.size / 2 * std::sin(a));
  plat::Color col = image.color;
  renderer.DrawLine(camera.WorldToScreen(c - dir), camera.WorldToScreen(c + dir),
                    0.35 * camera.PixelsPerUnit(), col);
}
