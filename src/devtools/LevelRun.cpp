#include "devtools/LevelRun.h"
#include "devtools/DemoProfile.h"

#include <chrono>
#include <SDL.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "aiming/ClubsCtl.h"
#include "devtools/ToolText.h"
#include "foundation/EventMgr.h"
#include "leveldata/CheckpointType.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/store/DataDir.h"
#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Random.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "replays/VideoPlayMgr.h"
#include "scoring/RoundMgr.h"
#include "screens/MainSceneSetup.h"
#include "screens/SetWindow.h"
#include "screens/TitleCommonPanel.h"
#include "screens/UserSetWindow.h"
#include "aiming/PhysicsSimulate.h"
#include "tableplay/AreaCtl.h"
#include "tableplay/BallBagCtl.h"
#include "tableplay/BallCtlBase.h"
#include "tableplay/BallDropParameter.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/MainCamera.h"
#include "tableplay/TableCtl.h"
#include "screens/BattleReportWindow.h"
#include "screens/BuyClubsWindow.h"
#include "screens/HeroChestWindow.h"
#include "screens/SelectCheckpointPanel.h"
#include "screens/SelectMapPanel.h"
#include "platform/ui/Toggle.h"
#include "screens/FrameDrawer.h"
#include "screens/GamePanel.h"
#include "screens/HeroBattleReportWindow.h"
#include "screens/HeroCheckpointInfoWindow.h"
#include "screens/AreaInfoWindow.h"
#include "screens/PhyNotEnoughWindow.h"
#include "screens/UseLengtheningLineWindow.h"
#include "screens/TryAgainWindow.h"
#include "screens/UIMgr.h"
#include "progress/UserDataMgr.h"
#include "progress/VideoDataMgr.h"
#include "screens/VideoOperatePanel.h"
#include "screens/VideoPanel.h"
#include "progress/LanguageType.h"
#include "progress/UILayoutType.h"
#include "tableplay/MainScene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr auto Say = &ToolText::Say;

/// "solid #2 (colour 1) into pocket 2" for a drop payload.
std::string DropText(const EventPayload& p) {
  auto* drop = std::any_cast<std::shared_ptr<BallDropParameter>>(&p);
  if (!drop || !*drop) return "?";
  auto ball = (*drop)->BallCtlBase.lock();
  auto bag = (*drop)->BallBagCtl.lock();
  return (ball ? ToolText::Describe(ball->Ball) : std::string("a ball")) + " into pocket " +
         (bag ? std::to_string(int(bag->ballBagType)) : std::string("?"));
}

}  // namespace

namespace {

// Opens one of the play screen's windows by its short name, over the loaded level.
void OpenWindow(const std::string& name) {
  UIMgr* ui = UIMgr::Instance();
  if (!ui) return;
  auto show = [](auto w) {
    if (w) w->Show(true, UIMgr::WindowFadeTime, {});
  };
  if (name == "result") {
    // The newest stored replay of this level stands for the shots played: the window shows
    // its gold and combo and plays it behind itself.
    VideoDataMgr::EnsureLoaded();
    RoundMgr* rounds = RoundMgr::Instance();
    const auto& stored = VideoDataMgr::VideoDataList();
    if (rounds && !stored.empty() && stored.front()->CheckpointID == GameMgr::Checkpoint().ID &&
        stored.front()->CheckpointType == GameMgr::Checkpoint().CheckpointType) {
      rounds->ClearAllRound();
      for (const Round& shot : stored.front()->RoundList)
        rounds->AddRound(std::make_shared<Round>(shot));
      rounds->InitMainBallPos = {stored.front()->InitMainBallX, 0, stored.front()->InitMainBallZ};
    }
    EventMgr::Tigger(GameEvent::Win);
  }
  else if (name == "retry") show(ui->tryAgainWindow.lock());
  else if (name == "hero-won" || name == "hero-lost") {
    // The level's goals, opened by its load, are closed first, as the player does.
    if (auto goals = ui->heroCheckpointInfoWindow.lock()) goals->Hide(false, 0, {});
    if (auto w = ui->heroBattleReportWindow.lock()) w->Show(name == "hero-won");
  } else if (name == "hero-goals") show(ui->heroCheckpointInfoWindow.lock());
  else if (name == "no-energy") show(ui->phyNotEnoughWindow.lock());
  else if (name == "latent") {
    if (auto panel = ui->gamePanel.lock()) panel->OnToggle_SeeLatentBall(true);
  } else if (name == "spin") {
    if (auto panel = ui->gamePanel.lock()) panel->OnBtn_AimingPoint();
  } else if (name == "settings") show(ui->setWindow.lock());
  else if (name == "replays") {
    // The browser, as the title's replay button opens it: the play screen gives way.
    if (auto panel = ui->gamePanel.lock()) panel->Hide(false, 0, {});
    if (auto browser = ui->videoPanel.lock()) browser->Show(false, 0, {});
  } else if (name == "replay") {
    VideoDataMgr::EnsureLoaded();
    VideoPlayMgr* player = VideoPlayMgr::Instance();
    if (!player || VideoDataMgr::VideoDataList().empty()) {
      Say("no stored replay to play");
      return;
    }
    if (auto panel = ui->gamePanel.lock()) panel->Hide(false, 0, {});
    player->PlayVideo(VideoDataMgr::VideoDataList().front());
  }
  else if (name == "title-settings") {
    // The title's settings: the play screen gives way to the title beneath the window.
    if (auto panel = ui->gamePanel.lock()) panel->Hide(false, 0, {});
    if (auto title = ui->titleCommonPanel.lock()) title->Show(false, 0, {});
    show(ui->userSetWindow.lock());
  } else if (name == "rings") show(ui->areaInfoWindow.lock());
  else if (name == "line") {
    // As the aim-line toggle opens it (with one in stock for the picture).
    if (UserDataMgr::UserData().LengtheningLine <= 0) UserDataMgr::AddLengtheningLineCount(1);
    if (auto panel = ui->gamePanel.lock())
      if (auto t = panel->toggle_LengtheningLine.lock()) t->SetIsOn(true);
  } else {
    // The screens around the levels: the play screen gives way to them.
    if (auto panel = ui->gamePanel.lock()) panel->Hide(false, 0, {});
    const bool hero = name == "hero-levels" || name == "hero-maps";
    const CheckpointType type = hero ? CheckpointType::Hero : CheckpointType::Normal;
    if (name == "title" || name == "shop" || name == "shop-tables") {
      if (auto title = ui->titleCommonPanel.lock()) title->Show(false, 0, {});
    } else if (name == "maps" || name == "hero-maps") {
      if (auto maps = ui->selectMapPanel.lock()) maps->Show(type);
    } else if (auto levels = ui->selectCheckpointPanel.lock()) {
      levels->Show(std::max(UserDataMgr::GetMaxMapID(type), 1), type);
    }
    if (name == "shop" || name == "shop-tables") show(ui->buyClubsWindow.lock());
    if (name == "shop-tables")
      if (auto shop = ui->buyClubsWindow.lock())
        if (auto tab = shop->toggle_table.lock()) tab->SetIsOn(true);
    if (name == "chest" || name == "chest-claimed")
      if (auto w = ui->heroChestWindow.lock()) w->Show(14, name == "chest-claimed");
  }
}

}  // namespace

int LevelRun::Run(const Options& o) {
  if (auto dir = plat::DataDir::Resolve(o.dataDir)) plat::PrefStore::Main().Open(*dir);
  if (o.seed) plat::Random::SeedGlobal(*o.seed);
  auto renderer = plat::Renderer::Create(
      {.width = o.width, .height = o.height, .headless = o.headless, .vsync = false});
  if (!renderer) return 1;

  plat::TextRenderer text(*renderer);
  plat::Engine engine;
  MainSceneSetup::Register(engine, renderer.get());
  plat::Scene* scene = engine.LoadScene(MainScene::kName);
  if (!scene || !GameMgr::Instance()) return 1;
  MainCamera* cam = MainCamera::Instance();
  cam->camera.viewport = {double(renderer->width()), double(renderer->height())};
  MainCamera::FitPlayView(cam->camera);

  bool loaded = false, shotEnded = false;
  int key = 0;  // identifies the log handlers below
  auto on = [&](GameEvent e, std::function<void(const EventPayload&)> fn) {
    EventMgr::Add(e, &key, std::move(fn));
  };
  on(GameEvent::LoadCheckpointComplete, [&](const EventPayload&) { loaded = true; });
  on(GameEvent::TargetBallDrop, [](const EventPayload& p) { Say("drop (target): " + DropText(p)); });
  on(GameEvent::ObstacleBallDrop,
     [](const EventPayload& p) { Say("foul: other kind pocketed: " + DropText(p)); });
  on(GameEvent::MainBallDrop, [](const EventPayload& p) { Say("foul: cue ball pocketed: " + DropText(p)); });
  on(GameEvent::Combo, [](const EventPayload&) {
    Say("combo " + std::to_string(RoundMgr::Instance() ? RoundMgr::Instance()->GetCombo() : 0));
  });
  on(GameEvent::ComboInterrupt, [](const EventPayload&) { Say("combo broken"); });
  on(GameEvent::BarbBall, [](const EventPayload&) { Say("trick: barb ball"); });
  on(GameEvent::TurnOverBall, [](const EventPayload&) { Say("trick: turn-over ball"); });
  on(GameEvent::RelayBall, [](const EventPayload&) { Say("trick: relay ball"); });
  on(GameEvent::ManyBall, [](const EventPayload&) { Say("trick: many balls"); });
  on(GameEvent::AllBallStop, [](const EventPayload&) { Say("AllBallStop"); });
  on(GameEvent::AreaPlayEnd, [&](const EventPayload&) {
    Say("AreaPlayEnd");
    shotEnded = true;
  });
  on(GameEvent::SetLife, [](const EventPayload& p) {
    if (auto* n = std::any_cast<int32_t>(&p)) Say("lives " + std::to_string(*n));
  });
  on(GameEvent::Win, [](const EventPayload&) { Say("Win"); });

  auto draw = [&] { FrameDrawer::Draw(*scene, *renderer, text, cam->camera); };
  auto picture = [&](const std::string& path) {
    draw();
    bool ok = renderer->Screenshot(path);
    if (ok) plat::Log::Info("velvetcue: screenshot written to " + path);
    return ok;
  };

  // One frame of fixed length; a window also shows it (and keeps answering the desktop).
  // Past the wall-time cap no more frames run (see `timedOut`).
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(o.maxSeconds));
  bool timedOut = false;
  auto frame = [&] {
    if (timedOut || std::chrono::steady_clock::now() >= deadline) {
      if (!timedOut) Say("stopped at the wall-time cap of " + std::to_string(int(o.maxSeconds)) + " s");
      timedOut = true;
      return;
    }
    if (auto* ui = scene->FindSystem<plat::UiSystem>()) ui->SetWorldCamera(cam->camera);
    engine.Tick(kFrame);
    if (o.headless) return;
    SDL_PumpEvents();
    draw();
    renderer->Present();
  };

  if (!o.profile.empty() && !DemoProfile::Apply(o.profile)) return 1;
  if (o.language >= 0) UserDataMgr::SetLanguage(static_cast<LanguageType>(o.language));
  if (o.layout >= 0) UserDataMgr::SetUILayout(static_cast<UILayoutType>(o.layout));
  GameMgr::Instance()->LoadCheckpoint(o.level, true, static_cast<CheckpointType>(o.kind), false);
  MainSceneSetup::ShowPlayScreen();
  for (int f = 0; f < 120 && !loaded && !timedOut; ++f) frame();
  if (!loaded) {
    Say("level " + std::to_string(o.level) + " could not be loaded");
    return 1;
  }
  Say("level " + std::to_string(o.level) + " loaded");

  if (o.shoot) {
    ClubsCtl* clubs = ClubsCtl::Instance();
    clubs->SetPowDire(o.dire, false);
    clubs->aimingPoint = o.spin;
    clubs->Pow(o.power);
    if (!o.everyDir.empty()) std::filesystem::create_directories(o.everyDir);
    for (int f = 0; f < 60 * 120 && !shotEnded && !timedOut; ++f) {
      frame();
      if (o.everyFrames && f % o.everyFrames == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05d.png", f);
        if (!picture((std::filesystem::path(o.everyDir) / name).string())) return 1;
      }
    }
    if (!shotEnded && !timedOut) Say("the shot did not end within 120 s");
    for (auto& b : GameMgr::Instance()->GetAllBallCtlList()) {
      plat::Vec3 p = b->transform().position();
      char line[160];
      std::snprintf(line, sizeof line, "ball %s at %.17g %.17g",
                    ToolText::Describe(b->Ball).c_str(), p.x, p.z);
      Say(line);
    }
    Say("lives left " + std::to_string(GameMgr::Instance()->Life));
  }
  // Without a shot, the screens that open with the level finish their fades first.
  // (With a window, the frames asked for run once it is open.)
  const bool windowAfter = !o.window.empty() && o.window != "drag-cue" && o.window != "move-cue" &&
                           o.window != "move-area";
  const int before = windowAfter ? 30 : o.afterFrames.value_or(o.shoot ? 0 : 30);
  for (int f = 0; f < before; ++f) frame();
  if (timedOut) return 1;
  if (o.aim) {
    // As the player aims: the cue turned, the spin set, then the preview at the chosen power.
    GameMgr* game = GameMgr::Instance();
    if (o.longLine) {
      if (UserDataMgr::UserData().LengtheningLine <= 0) UserDataMgr::AddLengtheningLineCount(1);
      game->UseLengtheningLine();
    }
    ClubsCtl* clubs = ClubsCtl::Instance();
    clubs->aimingPoint = o.spin;
    clubs->SetPowDire(o.dire, false);
    for (int f = 0; f < 3; ++f) frame();
    if (PhysicsSimulate* sim = PhysicsSimulate::Instance()) sim->SimulatePath(o.power);
    for (int f = 0; f < 3; ++f) frame();
  }
  // A touch held on the table and moved there over ten frames (through the interface, as a
  // finger does); it is still held when the picture is taken.
  auto drag = [&](plat::Vec3 from, plat::Vec3 to) {
    auto* ui = scene->FindSystem<plat::UiSystem>();
    if (!ui) return;
    ui->Dispatch(plat::InputEvent::Down(cam->camera.WorldToScreen(from)));
    for (int f = 0; f < 2; ++f) frame();
    for (int i = 1; i <= 10; ++i) {
      ui->Dispatch(plat::InputEvent::Move(cam->camera.WorldToScreen(plat::Vec3::Lerp(from, to, i / 10.0))));
      frame();
    }
  };
  if (o.window == "drag-cue") {
    // With the move aid (one bought for the picture): the cue ball taken and carried aside.
    GameMgr* game = GameMgr::Instance();
    if (UserDataMgr::UserData().MoveMainBall <= 0) UserDataMgr::AddMoveMainBall(1);
    game->UseMoveMainBall();
    frame();
    plat::Vec3 at = game->GetMainBallCtl()->transform().position();
    drag(at, at + plat::Vec3{at.x > 0 ? -4.0 : 4.0, 0, 3});
  } else if (o.window == "move-cue") {
    // The move aid pressed on the play screen (one bought for the picture): its hint shows
    // over the cue ball, nothing taken yet.
    if (UserDataMgr::UserData().MoveMainBall <= 0) UserDataMgr::AddMoveMainBall(1);
    UIMgr* ui = UIMgr::Instance();
    if (auto panel = ui ? ui->gamePanel.lock() : nullptr) panel->OnBtn_MoveMainBall();
    for (int f = 0; f < 3; ++f) frame();
  } else if (o.window == "move-area") {
    // The move-area toggle opens its window; the area is taken and carried toward the centre.
    UIMgr* ui = UIMgr::Instance();
    auto panel = ui ? ui->gamePanel.lock() : nullptr;
    auto toggle = panel ? panel->toggle_MoveArea.lock() : nullptr;
    auto table = GameMgr::Instance()->GetTable();
    auto area = table ? table->areaCtl.lock() : nullptr;
    if (toggle && area) {
      toggle->SetIsOn(true);
      for (int f = 0; f < 20; ++f) frame();
      plat::Vec3 at = area->GetPos();
      drag(at, at + plat::Vec3{at.x > 0 ? -5.0 : 5.0, 0, at.z > 0 ? -6.0 : 6.0});
    } else {
      Say("move-area: this level shows no landing area");
    }
  } else if (!o.window.empty()) {
    OpenWindow(o.window);
    if (o.window == "replay") {
      // Played for a while (the camera set-up chosen a second before the end), then paused
      // with the replay controls' own button.
      const int frames = 60 * (o.replaySeconds >= 0 ? o.replaySeconds : 4);
      for (int f = 0; f < frames; ++f) {
        if (o.camera >= 0 && f == std::max(0, frames - 60))
          if (VideoPlayMgr* player = VideoPlayMgr::Instance()) player->SetCamera(o.camera);
        frame();
      }
      UIMgr* ui = UIMgr::Instance();
      if (auto controls = ui ? ui->videoOperatePanel.lock() : nullptr) controls->OnBtn_Play();
    }
    for (int f = 0, n = o.afterFrames.value_or(40); f < n; ++f) frame();
  }
  if (!o.screenshot.empty() && !picture(o.screenshot)) return 1;
  return 0;
}
