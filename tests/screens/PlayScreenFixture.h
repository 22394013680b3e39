#pragma once
// The whole main scene as the program builds it, on private resources, with recorded sound.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "aiming/ClubsCtl.h"
#include "foundation/EventMgr.h"
#include "leveldata/CheckpointType.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Random.h"
#include "platform/store/ResourceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progress/UserDataMgr.h"
#include "progress/VideoDataMgr.h"
#include "scoring/RoundMgr.h"
#include "screens/MainSceneSetup.h"
#include "screens/ScreenView.h"
#include "screens/UIMgr.h"
#include "support/OwnGame.h"
#include "support/TempDir.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainCamera.h"
#include "tableplay/MainScene.h"

/// The main scene with the real hooks, on a game of its own. Every effect sound that plays is
/// recorded by its clip path; the screen is 1080×1920 pixels unless a test resizes it, the table
/// seen through the main camera.
struct PlayScreenFixture : ::testing::Test {
  testing_support::OwnGame ownGame;  ///< the fixture's own game
  testing_support::TempDir dir;
  std::unique_ptr<plat::Engine> engine;
  plat::Scene* scene = nullptr;
  std::vector<std::string> played;  ///< clip paths of the one-shots, in order
  std::vector<GameEvent> events;
  plat::Vec2 screenSize{1080, 1920};  ///< the screen each frame is fitted to

  /// The screen changes shape, as a resized window does; the next frames fit to it.
  void Resize(int w, int h) {
    screenSize = {double(w), double(h)};
    ui().SetScreenSize(w, h);
  }

  PlayScreenFixture() {
    namespace fs = std::filesystem;
    fs::copy(fs::path(VC_RESOURCES_DIR) / "Json", dir.path / "Json", fs::copy_options::recursive);
    plat::ResourceStore::SetRoot(dir.path);
    plat::Random::SeedGlobal(5);
    AudioMgr::Backend audio;
    audio.loadSE = [](const std::string& path) {
      plat::PcmBuffer pcm;
      pcm.samples.assign(64, 0.1f);
      return AudioMgr::ClipLoad{true, plat::SoundClip::FromPcm(pcm, path)};
    };
    audio.loadBGM = [](const std::string&) { return std::shared_ptr<plat::SoundClip>(); };
    audio.playOneShot = [this](const std::shared_ptr<plat::SoundClip>& clip, float) {
      played.push_back(clip->Name());
    };
    engine = std::make_unique<plat::Engine>();
    engine->RegisterScene(MainScene::kName, [audio](plat::Scene& s) {
      MainSceneSetup::Build(s, nullptr, audio);
    });
    scene = engine->LoadScene(MainScene::kName);
    ui().SetScreenSize(int(screenSize.x), int(screenSize.y));
    for (GameEvent e : {GameEvent::LoadCheckpointComplete, GameEvent::ClearCheckpoint,
                        GameEvent::AreaPlayEnd, GameEvent::TargetBallDrop, GameEvent::Win})
      EventMgr::Add(e, this, [this, e](const EventPayload&) { events.push_back(e); });
    Tick(1);
  }
  ~PlayScreenFixture() override {
    engine.reset();
    plat::ResourceStore::SetRoot({});
  }

  GameMgr& game() const { return *GameMgr::Instance(); }
  UIMgr& screens() const { return *UIMgr::Instance(); }
  ClubsCtl& clubs() const { return *ClubsCtl::Instance(); }
  plat::UiSystem& ui() const { return scene->System<plat::UiSystem>(); }
  size_t Count(GameEvent e) const { return std::count(events.begin(), events.end(), e); }

  /// One frame as the program runs it: the camera fitted to the screen, then the tick.
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      if (MainCamera* cam = MainCamera::Instance()) {
        cam->camera.viewport = screenSize;
        MainCamera::FitPlayView(cam->camera);
        ui().SetWorldCamera(cam->camera);
      }
      engine->Tick(1.0 / 60.0);
    }
  }
  bool TickUntil(const std::function<bool()>& done, int maxFrames = 60 * 60) {
    for (int i = 0; i < maxFrames; ++i) {
      Tick();
      if (done()) return true;
    }
    return false;
  }
  /// Enters a level the way Play does it from the title (one energy) and waits for it.
  bool Enter(int id, CheckpointType type = CheckpointType::Normal) {
    size_t before = Count(GameEvent::LoadCheckpointComplete);
    game().LoadCheckpoint(id, true, type, false);
    MainSceneSetup::ShowPlayScreen();
    return TickUntil([&] { return Count(GameEvent::LoadCheckpointComplete) > before; }, 60);
  }
  /// A shot through the cue, played out until it is scored.
  bool Shoot(plat::Vec3 dir, double power) {
    size_t before = Count(GameEvent::AreaPlayEnd);
    clubs().SetPowDire(dir, false);
    clubs().Pow(power);
    return TickUntil([&] { return Count(GameEvent::AreaPlayEnd) > before; });
  }
  /// Where a table point shows on the screen.
  plat::Vec2 ScreenOf(plat::Vec3 world) const {
    return MainCamera::Instance()->camera.WorldToScreen(world);
  }
  /// A quick tap at a screen point through the interface.
  void Tap(plat::Vec2 at) {
    ui().Dispatch(plat::InputEvent::Down(at));
    Tick();
    ui().Dispatch(plat::InputEvent::Up(at));
    Tick(3);
  }
  /// Taps the middle of interface object `o` (it must be on screen).
  void TapObject(plat::GameObject* o) {
    ASSERT_TRUE(o);
    ASSERT_TRUE(o->activeInHierarchy()) << o->name();
    plat::Rect r = o->GetComponent<plat::RectTransform>()->ScreenRect();
    Tap({r.x + r.width / 2, r.y + r.height / 2});
  }
  /// Taps the middle of the interface object at `path` (it must be on screen).
  void TapObject(const std::string& path) {
    plat::GameObject* o = scene->Find(path);
    ASSERT_TRUE(o) << path;
    TapObject(o);
  }
  /// How many toasts on screen show `message`.
  int Toasts(const std::string& message) const {
    int n = 0;
    for (auto& slot : scene->Find("Canvas/Prompt")->children())
      for (auto* t : slot->GetComponentsInChildren<plat::Text>()) n += t->text == message;
    return n;
  }
  /// How many toasts on screen show the language-table text `textId`.
  int Toasts(int textId) const { return Toasts(LocalDataMgr::GetLanguageText(textId)); }
  bool Active(const plat::Component* c) const { return c && c->gameObject().activeInHierarchy(); }
  int PlayedCount(const std::string& prefix) const {
    int n = 0;
    for (auto& p : played) n += p.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};
