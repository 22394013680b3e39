#include "screens/MainSceneSetup.h"

#include "aiming/APW_AimingPointCtl.h"
#include "aiming/AimingScene.h"
#include "aiming/AimingUI.h"
#include "aiming/GP_PowCtl.h"
#include "aiming/PowSlider.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Renderer.h"
#include "presentation/AudioMgr.h"
#include "presentation/EffectTemplates.h"
#include "presentation/EffectMgr.h"
#include "progress/PhyMgr.h"
#include "screens/AreaInfoWindow.h"
#include "replays/VideoPlayMgr.h"
#include "screens/BattleReportWindow.h"
#include "screens/BuyClubsWindow.h"
#include "screens/HeroChestWindow.h"
#include "screens/SelectCheckpointPanel.h"
#include "screens/SelectMapPanel.h"
#include "screens/DragMainBallWindow.h"
#include "screens/GP_AimingPointWindow.h"
#include "screens/GP_MoveAreaWindow.h"
#include "screens/GamePanel.h"
#include "screens/HandleOf.h"
#include "screens/HeroBattleReportWindow.h"
#include "screens/HeroCheckpointInfoWindow.h"
#include "screens/LoadPanel.h"
#include "screens/LockMaskWindow.h"
#include "screens/PauseWindow.h"
#include "screens/PhyNotEnoughWindow.h"
#include "screens/QuitWindow.h"
#include "screens/SeeLatentBallWindow.h"
#include "screens/SetWindow.h"
#include "screens/UseLengtheningLineWindow.h"
#include "screens/ScreenAimingView.h"
#include "screens/ScreenReplayView.h"
#include "screens/ScreenView.h"
#include "screens/TitleCommonPanel.h"
#include "screens/TryAgainWindow.h"
#include "screens/UIMgr.h"
#include "screens/UserSetWindow.h"
#include "screens/VideoOperatePanel.h"
#include "screens/VideoPanel.h"
#include "screens/WindowArt.h"
#include "tableplay/MainScene.h"


namespace {

// The spin picker window: a clear backdrop (a tap outside closes it) around the picker body.
GP_AimingPointWindow* MakeSpinWindow(plat::GameObject* canvas, plat::GameObject** body) {
  plat::GameObject* root = WindowArt::Root(canvas, "GP_AimingPointWindow");
  root->GetComponent<plat::Image>()->color = {0, 0, 0, 0.35f};
  auto* w = root->AddComponent<GP_AimingPointWindow>();
  // A tap beside the picker closes the window.
  std::weak_ptr<GP_AimingPointWindow> self = HandleOf(w);
  root->AddComponent<plat::Button>()->AddListener(IfAlive(self, &GP_AimingPointWindow::OnBtn_Close));
  plat::UiBuilder b(canvas->scene(), nullptr);
  *body = &b.MakeFill(root, "Body")->gameObject();
  return w;
}

}  // namespace

void MainSceneSetup::Build(plat::Scene& scene, plat::Renderer* renderer,
                           AudioMgr::Backend audio) {
  ScreenView::Install();
  AimingScene::Build(scene);
  plat::GameObject* mgrs = scene.Find("Mgrs");
  scene.CreateObject("AudioMgr", mgrs)->AddComponent<AudioMgr>(std::move(audio));
  scene.CreateObject("PhyMgr", mgrs)->AddComponent<PhyMgr>();
  auto* player = scene.CreateObject("VideoPlayMgr", mgrs)->AddComponent<VideoPlayMgr>();
  // The replay camera's set-ups: the whole table, the cue ball from closer, and the cue ball
  // with the ball it pockets (as close as both fit). Target 0 is the focus ball, 1 the cue ball.
  auto* rig = scene.CreateObject("Video Camera")->AddComponent<plat::CameraRig>();
  rig->cameras = {{.priority = 1, .targets = 0, .zoom = 1},
                  {.targets = 0b10, .zoom = 1.8},
                  {.targets = 0b11, .zoom = 2.4, .padding = 3.5}};
  rig->SetEnabled(false);
  player->videoCamera = HandleOf(rig);
  EffectTemplates::RegisterAll();

  // The interface maps to the real screen from the first frame (placements made while the
  // level loads, before anything is drawn, use it).
  if (renderer) scene.System<plat::UiSystem>().SetScreenSize(renderer->width(), renderer->height());
  plat::UiBuilder b(scene, renderer);
  plat::Canvas* canvasComp = b.MakeCanvas("Canvas", 1);
  plat::GameObject* canvas = &canvasComp->gameObject();
  auto* ui = canvas->AddComponent<UIMgr>();
  if (renderer) ui->LoadIcons(*renderer);

  // The play screen is table play's "UI/GamePanel" (the cue lives there), on a canvas of its
  // own under the screens' canvas; the aiming parts go in first, under the HUD.
  plat::GameObject* uiRoot = scene.Find("UI");
  if (!uiRoot->GetComponent<plat::RectTransform>()) uiRoot->AddComponent<plat::RectTransform>();
  uiRoot->AddComponent<plat::Canvas>()->sortOrder = 0;
  plat::GameObject* panelRoot = scene.Find("UI/GamePanel");
  GamePanel::PrepareRoot(panelRoot);
  plat::GameObject* spinBody = nullptr;
  GP_AimingPointWindow* spinWindow = MakeSpinWindow(canvas, &spinBody);
  AimingUI::Parts parts = AimingUI::Build(
      scene, panelRoot, spinBody, renderer,
      std::make_shared<ScreenAimingView>(panelRoot->handle(), HandleOf(spinWindow)));
  GamePanel* panel = GamePanel::Fill(panelRoot, renderer);
  panel->aimingPointWindow = HandleOf(spinWindow);
  std::weak_ptr<APW_AimingPointCtl> spinCtl = parts.aimingPointCtlHandle;
  spinWindow->setPoint = [spinCtl](plat::Vec2 v, bool simulate) {
    if (auto c = spinCtl.lock()) c->SetPoint(v, simulate);
  };
  if (parts.powCtl) panel->slider_pow = parts.powCtl->slider_pow;
  std::weak_ptr<GP_PowCtl> pow = parts.powCtlHandle;
  panel->shotPending = [pow] {
    auto p = pow.lock();
    return p && p->ShotPending();
  };
  if (parts.powBar) {
    // Between the side pocket and the corner pocket, so both stay in sight.
    // Over the rail beside the table; GamePanel keeps it there for every view.
    parts.powBar->anchoredPosition.x = -60;
    panel->rect_powBar = HandleOf(parts.powBar);
    panel->PlaceBesideTable();
    panel->rightUIList.push_back(HandleOf(parts.powBar));
  }
  panelRoot->SetActive(false);

  TitleCommonPanel* title = TitleCommonPanel::Create(canvas, renderer);
  // The full-screen panels lie below every window, so a window opened over them (no energy on
  // the level choice) shows.
  VideoPanel* browser = VideoPanel::Create(canvas, renderer);
  SelectCheckpointPanel* levelChoice = SelectCheckpointPanel::Create(canvas, renderer);
  SelectMapPanel* mapList = SelectMapPanel::Create(canvas, renderer);
  BattleReportWindow* result = BattleReportWindow::Create(canvas, renderer);
  TryAgainWindow* retry = TryAgainWindow::Create(canvas, renderer);
  HeroBattleReportWindow* hero = HeroBattleReportWindow::Create(canvas, renderer);
  HeroCheckpointInfoWindow* heroInfo = HeroCheckpointInfoWindow::Create(canvas, renderer);
  SeeLatentBallWindow* latent = SeeLatentBallWindow::Create(canvas, renderer);
  DragMainBallWindow* dragMainBall = DragMainBallWindow::Create(canvas);
  dragMainBall->dragHint = panel->go_dragMainBallEffect;
  GP_MoveAreaWindow* moveArea = GP_MoveAreaWindow::Create(canvas);
  SetWindow* settings = SetWindow::Create(canvas, renderer);
  UserSetWindow* userSettings = UserSetWindow::Create(canvas, renderer);
  // Above every window that can open it (results, retry, hero results, the level's settings).
  PhyNotEnoughWindow* phy = PhyNotEnoughWindow::Create(canvas, renderer);
  AreaInfoWindow* areaInfo = AreaInfoWindow::Create(canvas, renderer);
  UseLengtheningLineWindow* longerLine = UseLengtheningLineWindow::Create(canvas, renderer);
  BuyClubsWindow* shop = BuyClubsWindow::Create(canvas, renderer);
  HeroChestWindow* chest = HeroChestWindow::Create(canvas, renderer);
  chest->buyClubsBtnPos = levelChoice->rect_buyClubs;
  plat::GameObject* lockRoot = WindowArt::Root(canvas, "LockMaskWindow");
  lockRoot->GetComponent<plat::Image>()->color = plat::Color::Clear();
  auto* lock = lockRoot->AddComponent<LockMaskWindow>();
  // The replay controls lie above the input lock: they answer while a replayed shot runs.
  VideoOperatePanel* controls = VideoOperatePanel::Create(canvas, renderer);
  // The back key's windows lie above the shot lock: pausing works during a shot.
  PauseWindow* pause = PauseWindow::Create(canvas, renderer);
  QuitWindow* quit = QuitWindow::Create(canvas, renderer);

  ui->gamePanel = HandleOf(panel);
  ui->titleCommonPanel = HandleOf(title);
  ui->battleReportWindow = HandleOf(result);
  ui->tryAgainWindow = HandleOf(retry);
  ui->heroBattleReportWindow = HandleOf(hero);
  ui->phyNotEnoughWindow = HandleOf(phy);
  ui->seeLatentBallWindow = HandleOf(latent);
  ui->dragMainBallWindow = HandleOf(dragMainBall);
  ui->moveAreaWindow = HandleOf(moveArea);
  ui->setWindow = HandleOf(settings);
  ui->userSetWindow = HandleOf(userSettings);
  // The play screen's move-area toggle opens it and goes off when it closes.
  panel->moveAreaWindow = HandleOf<WindowBase>(moveArea);
  {
    std::weak_ptr<GamePanel> p = HandleOf(panel);
    moveArea->onHidden = [p] { if (auto s = p.lock()) s->MoveAreaWindowHidden(); };
  }
  ui->areaInfoWindow = HandleOf(areaInfo);
  ui->useLengtheningLineWindow = HandleOf(longerLine);
  ui->selectCheckpointPanel = HandleOf(levelChoice);
  ui->selectMapPanel = HandleOf(mapList);
  ui->buyClubsWindow = HandleOf(shop);
  ui->heroChestWindow = HandleOf(chest);
  // The loading transition covers everything else.
  ui->loadPanel = HandleOf(LoadPanel::Create(canvas, renderer));
  ui->heroCheckpointInfoWindow = HandleOf(heroInfo);
  ui->lockMaskWindow = HandleOf(lock);
  ui->videoPanel = HandleOf(browser);
  ui->videoOperatePanel = HandleOf(controls);
  player->text_page = controls->text_page;
  player->view = std::make_shared<ScreenReplayView>(HandleOf(controls), spinCtl);
  ui->pauseWindow = HandleOf(pause);
  ui->quitWindow = HandleOf(quit);

  // Effects and toasts draw above every screen.
  EffectTemplates::BuildSceneParts(scene, mgrs, canvas);
  if (auto* effects = scene.Find(EffectMgr::kPath) ? scene.Find(EffectMgr::kPath)->GetComponent<EffectMgr>() : nullptr) {
    player->uiEffectContainer = effects->uiEffectContainer;
    player->effectContainer = effects->particleEffectContainer;
  }
  title->Show(false, 0, {});
}

void MainSceneSetup::ShowPlayScreen() {
  UIMgr* ui = UIMgr::Instance();
  if (!ui) return;
  if (auto title = ui->titleCommonPanel.lock()) title->Hide(false, 0, {});
  if (auto panel = ui->gamePanel.lock()) panel->Show(false, 0, {});
}

void MainSceneSetup::Register(plat::Engine& engine, plat::Renderer* renderer) {
  engine.RegisterScene(MainScene::kName,
                       [renderer](plat::Scene& scene) { Build(scene, renderer); });
}
