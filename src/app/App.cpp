#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "app/DesktopWindow.h"
#include "devtools/Gallery.h"
#include "devtools/LookSheet.h"
#include "devtools/Showcase.h"
#include "devtools/ShowcaseTable.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/TweenSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/WindowFrame.h"
#include "platform/store/DataDir.h"
#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Random.h"
#include "platform/ui/KeptFrame.h"
#include "platform/ui/SdlInput.h"
#include "platform/ui/UiSystem.h"
#include "presentation/BallPainter.h"
#include "replays/VideoPlayMgr.h"
#include "screens/DesktopControls.h"
#include "screens/GamePause.h"
#include "screens/LanguageText.h"
#include "screens/MainSceneSetup.h"
#include "screens/TextIds.h"
#include "screens/TitleCommonPanel.h"
#include "screens/UIMgr.h"
#include "tableplay/GameMgr.h"
#include "tableplay/MainCamera.h"
#include "tableplay/MainScene.h"

using namespace plat;

int App::Run() {
  // Preferences live in the data folder. When it cannot be made, the store is still bound to
  // it, so that every save reports the failure (and is retried) instead of seeming to work.
  auto dir = DataDir::Resolve(o_.dataDir);
  if (!dir) dir = DataDir::Choose(o_.dataDir);
  if (dir) PrefStore::Main().Open(*dir);
  if (o_.seed) Random::SeedGlobal(*o_.seed);

  if (!o_.gallery.empty()) return Gallery::WritePictures(o_.gallery).empty() ? 1 : 0;
  if (!o_.look.empty()) return LookSheet::WritePictures(o_.look).empty() ? 1 : 0;
  if (!o_.showcase.empty()) {
    auto files = Showcase::WritePictures(o_.showcase, o_.seed.value_or(1));
    if (files.empty()) return 1;
    Log::Info("velvetcue: wrote " + std::to_string(files.size()) + " showcase pictures to " +
              o_.showcase);
    // Headless runs end here; a window goes on to show the live table.
    if (o_.headless && o_.screenshot.empty() && !o_.frames) return 0;
  }
  return RunLoop();
}

namespace {

// Nothing on screen moves: the title alone, settled, no window over it and no tween running,
// and no input for a moment; or the game paused. Such frames are drawn at a low rate.
bool AtRest(Engine& engine, double secondsSinceInput) {
  if (GamePause::Paused()) return true;
  if (secondsSinceInput < App::kRestAfterSeconds) return false;
  UIMgr* ui = UIMgr::Instance();
  auto title = ui ? ui->titleCommonPanel.lock() : nullptr;
  return title && title->gameObject().activeInHierarchy() && !title->fading() &&
         !ui->GetTopWindow() && engine.tweens().ActiveCount() == 0;
}

// A dim veil with "PAUSED" while the window is out of focus.
void DrawPausedVeil(Renderer& r, TextRenderer& text) {
  r.FillRect({0, 0, double(r.width()), double(r.height())}, {0, 0, 0, 0.45f});
  TextStyle style;
  style.size = std::max(24, r.width() / 12);
  style.align = TextAlign::Center;
  style.bold = true;
  style.shadow = true;
  text.Draw(LanguageText::Format(TextIds::Paused), {r.width() / 2.0, r.height() / 2.0 - style.size},
            style);
}

}  // namespace

int App::RunLoop() {
  const bool windowed = !o_.headless;
  auto renderer = Renderer::Create({.width = o_.width,
                                    .height = o_.height,
                                    .headless = o_.headless,
                                    .vsync = windowed,
                                    .hidden = windowed,
                                    .choice = o_.renderer});
  if (!renderer) return 1;
  TextRenderer text(*renderer);
  BallPainter painter;
  Engine engine;
  Time::SetTargetFrameRate(kTargetFps);
  GamePause::Reset();
  DesktopControls::Reset();
  // The game runs its main scene; --showcase keeps the live showcase table instead.
  const bool showcase = !o_.showcase.empty();
  if (showcase) {
    engine.RegisterScene("Showcase", [&](Scene& scene) {
      scene.CreateObject("ShowcaseTable")
          ->AddComponent<ShowcaseTable>(
              std::make_unique<Showcase>(*renderer, text, painter, o_.seed.value_or(1)));
    });
    engine.LoadScene("Showcase");
  } else {
    MainSceneSetup::Register(engine, renderer.get());
    engine.LoadScene(MainScene::kName);
  }
  // The profile is loaded now: the window opens as the player left it.
  DesktopWindow window(renderer->window());
  if (windowed) {
    std::optional<WindowFrame::Size> requested;
    if (o_.sizeGiven) requested = WindowFrame::Size{o_.width, o_.height};
    window.Open(requested);
  }
  // A wide window (fullscreen on a landscape screen) shows the portrait game between bars;
  // a size chosen on the command line is drawn edge to edge, as headless pictures are.
  auto refreshSize = [&] {
    renderer->RefreshSize();
    if (windowed && !showcase && !o_.sizeGiven)
      renderer->SetContentArea(WindowFrame::PortraitArea(
          renderer->outputWidth(), renderer->outputHeight(), DesktopWindow::kAspect));
  };
  refreshSize();

  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  double lastInput = 0, lastDraw = 0;  // seconds on the performance clock
  auto now = [&] { return double(SDL_GetPerformanceCounter()) / double(freq); };
  bool resting = false;
  // Developer detail (--verbose): frames drawn and the time they took, every few seconds.
  double statsStart = now(), workSeconds = 0;
  int drawn = 0;
  for (int frame = 1;; ++frame) {
    SDL_Event e;
    bool anyEvent = false;
    while (SDL_PollEvent(&e)) {
      anyEvent = true;
      if (e.type == SDL_QUIT) engine.Quit();
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        refreshSize();
        window.Resized();
      }
      auto ev = SdlInput::Translate(e, renderer->window(), renderer->outputWidth(),
                                    renderer->outputHeight());
      if (!ev) continue;
      ev->pos.x -= renderer->contentArea().x;
      ev->pos.y -= renderer->contentArea().y;
      lastInput = now();
      // Pointer, key and text events go to the scene's interface first; a press the
      // interface does not take is a tap on the table, a key it does not take is the
      // program's (back, cue turns, fullscreen), and window events pause and resume.
      Scene* scene = engine.mainScene();
      auto* ui = scene ? scene->FindSystem<UiSystem>() : nullptr;
      if (ui && ui->Dispatch(*ev)) continue;
      if (ev->type == InputEvent::Type::PointerDown && ev->pointerId == 0) {
        if (GameMgr* game = GameMgr::Instance()) game->PointerPressed(ev->pos);
        continue;
      }
      if (showcase) {
        if (ev->type == InputEvent::Type::KeyDown && ev->key == InputEvent::Key::Escape)
          engine.Quit();
        continue;
      }
      if (DesktopControls::Handle(*ev) == DesktopControls::Outcome::ToggleFullscreen)
        window.ToggleFullscreen();
    }
    if (engine.quitRequested()) break;

    // Headless runs use a fixed frame time and never sleep; a window follows the clock.
    double dt = kHeadlessFrameTime;
    Uint64 frameStart = SDL_GetPerformanceCounter();
    if (windowed) {
      dt = double(frameStart - last) / double(freq);
      last = frameStart;
    }
    // The main scene is seen through its own camera (sized by the game manager); the
    // interface places its world-anchored parts through the same camera during the frame.
    auto syncCamera = [&] {
      Camera camera;
      MainCamera* main = showcase ? nullptr : MainCamera::Instance();
      if (main) camera = main->camera;
      camera.viewport = {double(renderer->width()), double(renderer->height())};
      if (showcase) camera.FitWidth();
      else MainCamera::FitPlayView(camera);
      if (main) main->camera = camera;
      if (Scene* scene = engine.mainScene())
        if (auto* ui = scene->FindSystem<UiSystem>()) ui->SetWorldCamera(camera);
      return camera;
    };
    syncCamera();
    engine.Tick(dt);
    if (engine.quitRequested()) break;
    // A hidden window draws nothing and wakes only for events or a few times a second; a
    // window at rest redraws when something happened, else once a second.
    if (windowed && DesktopControls::Hidden()) {
      SDL_WaitEventTimeout(nullptr, kHiddenWaitMs);
      continue;
    }
    if (resting && !anyEvent && now() - lastDraw < kRestRedrawSeconds) {
      SDL_WaitEventTimeout(nullptr, kRestWaitMs);
      resting = AtRest(engine, now() - lastInput);
      continue;
    }
    lastDraw = now();
    Camera camera = syncCamera();
    // A replay is seen through the replay camera, inside the main camera's view.
    if (!showcase) camera = VideoPlayMgr::DrawnCamera(camera);
    // Beyond the table (tall screens) a dark backdrop in the interface's navy.
    const Color clear = showcase ? Color::Black() : Color::Bytes(8, 14, 24);
    if (Scene* scene = engine.mainScene()) {
      if (auto* ui = scene->FindSystem<UiSystem>()) ui->SetWorldCamera(camera);
      scene->System<KeptFrame>().Draw(*renderer, text, camera, clear);
    } else {
      renderer->Clear(clear);
    }
    if (GamePause::Has(GamePause::Reason::Focus)) DrawPausedVeil(*renderer, text);

    if (!o_.screenshot.empty() && frame >= std::max(1, o_.afterFrames)) {
      bool ok = renderer->Screenshot(o_.screenshot);
      if (ok) Log::Info("velvetcue: screenshot written to " + o_.screenshot);
      return ok ? 0 : 1;
    }
    renderer->Present();
    ++drawn;
    workSeconds += double(SDL_GetPerformanceCounter() - frameStart) / double(freq);
    if (double span = now() - statsStart; windowed && span >= kStatsSeconds) {
      Log::Debug("frames: " + std::to_string(int(std::lround(drawn / span))) + " drawn a second, " +
                 std::to_string(int(std::lround(1000 * workSeconds / std::max(drawn, 1)))) +
                 " ms each" + (resting ? ", at rest" : ""));
      statsStart = now();
      workSeconds = 0;
      drawn = 0;
    }
    if (o_.frames && frame >= *o_.frames) break;
    if (!windowed) continue;
    resting = !showcase && AtRest(engine, now() - lastInput);
    if (resting) {
      // Nothing moves: wait for input; the clock still ticks a few times a second.
      SDL_WaitEventTimeout(nullptr, kRestWaitMs);
    } else if (Time::targetFrameRate() > 0) {
      // Without vsync (or when it is slower than asked), wait out the rest of the frame.
      double spent = double(SDL_GetPerformanceCounter() - frameStart) / double(freq);
      double target = 1.0 / Time::targetFrameRate();
      if (spent < target) SDL_Delay(Uint32((target - spent) * 1000));
    }
  }
  if (windowed && !showcase) window.Remember();
  return 0;
}
