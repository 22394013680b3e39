/*
 * Drives the aiming controls in a running table scene and records what they ask for. Building a
 * run completes the scene's interface objects, attaches the controls and advances one tick.
 * Pointer helpers then send screen points through the interface system, and the controls' answers
 * come back by two routes: calls on the nested view, and the power event. Both end up in public
 * fields for tests to read.
 */
#pragma once
// The main scene with the aiming controls built on a screen-space canvas, and pointer helpers
// that go through the interface toolkit like the window loop does.
#include <memory>
#include <vector>

#include "aiming/AimingUI.h"
#include "aiming/AimingView.h"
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
    // Field initialisers have run before this body, so calls the view receives during Build
    // already find valid counters and lists.
    parts = AimingUI::Build(*scene, panel, body, nullptr, std::make_shared<View>(*this));
    EventMgr::Add(GameEvent::Pow, this, [this](const EventPayload& p) {
      // The pointer form of any_cast yields null for another payload type instead of throwing, so
      // such an event leaves lastPow unchanged.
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
    // Each tap advances the scene by two ticks, the second letting a frame run after the release.
    Down(p);
    Tick(1);
    Up(p);
    Tick(1);
  }
  plat::LineRenderer& LineOf(const std::weak_ptr<ClubsCtl::Line>& w) const {
    // The locked pointers are temporaries, so the reference stays valid only while the scene keeps
    // the line alive.
    return *dynamic_cast<AimLineCtl*>(w.lock().get())->line.lock();
  }
  /// Records what the controls ask of the play screen and the preview.
  class View : public AimingView {
   public:
    explicit View(AimRun& run) : run_(run) {}
    bool AcceptsInput() override { return run_.accepts; }
    bool AcceptsPowerBar() override { return run_.accepts; }
    void SetRedPoint(double x, double y) override { run_.redPoints.push_back({x, y}); }
    void HideSpinWindow() override { ++run_.spinWindowHides; }
    void SimulatePath(double power) override { run_.previews.push_back(power); }
    void HideBendLine() override { ++run_.bendLineHides; }

   private:
    AimRun& run_;
  };

  AimingUI::Parts parts;
  // Read at every query: setting it false refuses general input and the power bar together.
  bool accepts = true;
  std::vector<plat::Vec2> redPoints;
  std::vector<double> previews;
  // Totals since construction, so compare against an earlier reading to count one action.
  int spinWindowHides = 0, bendLineHides = 0;
  // Null until the first power event; later ones replace it.
  std::shared_ptr<PowParameter> lastPow;
};

}  // namespace aiming_test
