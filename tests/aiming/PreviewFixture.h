#pragma once
// The main scene with the aiming controls and the real trajectory preview, plus a recorder of
// the real cue ball's path after its ghost-ball point.
#include <memory>
#include <vector>

#include "aiming/AimingUI.h"
#include "aiming/BendLineCtl.h"
#include "aiming/PhysicsSimulate.h"
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tableplay/GameMgrFixture.h"

namespace aiming_test {

/// Every fixed step of a shot, after the balls' own rules: the real cue ball's position from
/// the step it turns solid on its ghost-ball point (index 0) on.
class CuePathRecorder : public plat::Component {
 public:
  std::vector<plat::Vec3> path;
  void FixedUpdate() override {
    GameMgr* mgr = GameMgr::Instance();
    auto main = mgr ? mgr->GetMainBallCtl() : nullptr;
    if (!main || !main->rgd || mgr->GameState != GameState::Pow || !main->IsCollision) return;
    path.push_back(main->rgd->position());
  }
};

class PreviewRun : public tableplay_test::TableRun {
 public:
  PreviewRun() {
    scene->System<plat::UiSystem>().SetScreenSize(720, 1280);
    plat::GameObject* root = scene->Find("UI");
    root->AddComponent<plat::RectTransform>();
    root->AddComponent<plat::Canvas>();
    plat::GameObject* panel = scene->Find("UI/GamePanel");
    panel->AddComponent<plat::RectTransform>()->Stretch();
    AimingUI::Build(*scene, panel, nullptr, nullptr, nullptr);
    Tick(1);
  }
  PhysicsSimulate& sim() const { return *PhysicsSimulate::Instance(); }
  BendLineCtl& bend() const { return *sim().bendLine.lock(); }
  /// Starts recording the real cue ball's path (a root made last runs after every ball).
  CuePathRecorder& Record() {
    return *scene->CreateObject("CuePathRecorder")->AddComponent<CuePathRecorder>();
  }
};

}  // namespace aiming_test
