#pragma once
// The main scene with the aiming controls built on a screen-space canvas, and pointer helpers
// that go through the interface toolkit like the window loop does.
#include <vector>

#include "aiming/AimingUI.h"
#include "aiming/APW_AimingPointCtl.h"
#include "aiming/AimLineCtl.h"
#include "aiming/GP_PowCtl.h"
#include "aiming/PowSlider.h"
#include "aiming/TouchDrag.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputEvent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tableplay/GameMgrFixture.h"
#include "tableplay/MainCamera.h"
#include "tableplay/PowParameter.h"

namespace aiming_test {

class AimRun : public tableplay_test::TableRun {
 public:
  AimRun() {
    ui().SetScreenSize(720, 1280);
    plat::GameObject* root = scene->Find("UI");
    root->AddComponent<plat::RectTransform>();
    root->AddComponent<plat::Canvas>();
    plat::GameObject* panel = scene->Find("UI/GamePanel");
    panel->AddComponent<plat::RectTransform>()->Stretch();
    plat::GameObject* body = scene->CreateObject("SpinBody", root);
    body->AddComponent<plat::RectTransform>()->Stretch();
    AimingUI::Calls calls;
    calls.acceptsInput = [this] { return accepts; };
    calls.setRedPoint = [this](double x, double y) { redPoints.push_back({x, y}); };
    calls.hideSpinWindow = [this] { ++spinWindowHides; };
    calls.simulatePath = [this](double p) { previews.push_back(p); };
    calls.hideBendLine = [this] { ++bendLineHides; };
    parts = AimingUI::Build(*scene, panel, body, calls);
    EventMgr::Add(GameEvent::Pow, this, [this](const EventPayload& p) {
      if (auto* pow = std::any_cast<std::shared_ptr<PowParameter>>(&p)) lastPow = *pow;
    });
    Tick(1);
  }

  plat::UiSystem& ui() { return scene->System<plat::UiSystem>(); }
  plat::Vec2 ScreenOf(plat::Vec3 world) const {
    return MainCamera::Instance()->camera.WorldToScreen(world);
  }
  void Down(plat::Vec2 p) { ui().Dispatch(plat::InputEvent::Down(p)); }
  void Move(plat::Vec2 p) { ui().Dispatch(plat::InputEvent::Move(p)); }
  void Up(plat::Vec2 p) { ui().Dispatch(plat::InputEvent::Up(p)); }
  /// Press, release at the same point, one frame between.
  void Tap(plat::Vec2 p) {
    Down(p);
    Tick(1);
    Up(p);
    Tick(1);
  }
  plat::LineRenderer& LineOf(const std::weak_ptr<ClubsCtl::Line>& w) const {
    return *dynamic_cast<AimLineCtl*>(w.lock().get())->line.lock();
  }
  AimingUI::Parts parts;
  bool accepts = true;
  std::vector<plat::Vec2> redPoints;
  std::vector<double> previews;
  int spinWindowHides = 0, bendLineHides = 0;
  std::shared_ptr<PowParameter> lastPow;
};

}  // namespace aiming_test
