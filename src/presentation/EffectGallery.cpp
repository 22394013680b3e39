/*
 * Renders effects off screen and saves each as a PNG. WriteEffectGallery makes the folder,
 * registers the templates, then passes each entry from Shots() to Take. Take builds a separate
 * renderer, engine and scene, runs the entry's setup, advances fixed frames and writes the
 * screenshot, so no picture inherits state from the one before. Whatever differs between pictures
 * is held in a Shot, and a new picture needs only a new entry there.
 */
#include "presentation/EffectGallery.h"

#include <filesystem>
#include <functional>
#include <vector>

#include "leveldata/LocalDataMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/GeneratedArt.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/store/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "presentation/BallPainter.h"
#include "presentation/EffectMgr.h"
#include "presentation/EffectTemplates.h"
#include "presentation/Prompt.h"
#include "presentation/UIEffect_AllCombo.h"
#include "presentation/UIEffect_CrownFlyChest.h"
#include "presentation/UIEffect_GoldPrompt.h"
#include "presentation/UIEffect_Text.h"
#include "presentation/UIEffect_UsePhy.h"
#include "presentation/UIText.h"

namespace {

using plat::Color;
using plat::Vec2;
using plat::Vec3;

constexpr double kFrame = 1.0 / 60;

// One gallery picture: a fresh engine and main scene with the effect parts, a felt backdrop,
// a cue ball at the table centre, `setup` run once and `seconds` of frames before the shot.
struct Shot {
  std::string file;
  int width = 540, height = 540;
  double halfHeight = 3.2;  // world half-height seen (the particle pictures are close-ups)
  bool ball = true;
  double seconds = 0.3;
  // Take calls this without testing it, so every Shot must set it.
  std::function<void(EffectTemplates::Parts&, plat::Scene&, plat::GameObject* canvas)> setup;
};

// Returns false when no renderer can be created or the screenshot fails; the caller adds the
// result up as 0 or 1.
bool Take(const std::string& dir, const Shot& shot) {
  plat::Renderer::Options o;
  o.headless = true;
  o.width = shot.width;
  o.height = shot.height;
  auto renderer = plat::Renderer::Create(o);
  if (!renderer) return false;
  plat::Renderer& r = *renderer;
  plat::TextRenderer text(r);
  BallPainter painter;
  plat::Engine engine;
  plat::Scene* scene = engine.CreateScene("01_Main", false);
  plat::Camera cam;
  cam.viewport = {double(shot.width), double(shot.height)};
  cam.orthographicHalfHeight = shot.halfHeight;
  auto& ui = scene->System<plat::UiSystem>();
  ui.SetScreenSize(shot.width, shot.height);
  ui.SetWorldCamera(cam);
  plat::GameObject* mgrs = scene->CreateObject("Mgrs");
  plat::GameObject* canvas = scene->CreateObject("Canvas");
  canvas->AddComponent<plat::RectTransform>();
  canvas->AddComponent<plat::Canvas>();
  // The parts have to exist before setup runs, since setup creates its effect through them.
  EffectTemplates::Parts parts = EffectTemplates::BuildSceneParts(*scene, mgrs, canvas);
  shot.setup(parts, *scene, canvas);
  // The small margin keeps rounding in the summed t from adding a frame: 0.3 s gives exactly 18
  // ticks. A time between frames rounds up, so 0.18 s gives 11.
  for (double t = 0; t < shot.seconds - 1e-9; t += kFrame) engine.Tick(kFrame);

  // Painted back to front: cloth, ball, scene effects, then the interface. Changing this order
  // would hide effects behind the ball or the cloth.
  r.Clear(Color::Bytes(10, 40, 30));
  auto felt = plat::GeneratedArt::Felt(r, shot.width, shot.height, Color::Bytes(18, 92, 64));
  if (felt) r.DrawSprite(*felt, {0, 0, double(shot.width), double(shot.height)});
  // The ball has a radius of 0.5 world units, scaled by the same camera as the effects so that
  // their sizes match.
  if (shot.ball)
    painter.Draw(r, {BallPattern::Plain, Color::White(), 0}, plat::Quat::Identity(),
                 cam.WorldToScreen({0, 0, 0}), 0.5 * cam.PixelsPerUnit());
  plat::SceneRenderer::Draw(*scene, r, cam);
  ui.Draw(r, text);
  std::string path = (std::filesystem::path(dir) / shot.file).string();
  return r.Screenshot(path);
}

std::vector<Shot> Shots() {
  std::vector<Shot> out;
  struct P {
    ParticleEffectType type;
    const char* name;
    // Seconds into the effect at which the picture is taken.
    double at;
  };
  for (P p : std::vector<P>{{ParticleEffectType::Goal, "Goal", 0.18},
                            {ParticleEffectType::Goal_Special, "Goal_Special", 0.18},
                            {ParticleEffectType::Area0, "Area0", 0.35},
                            {ParticleEffectType::Area1, "Area1", 0.35},
                            {ParticleEffectType::Area2, "Area2", 0.35},
                            {ParticleEffectType::BallSelect, "BallSelect", 0.3},
                            {ParticleEffectType::SpecialBall, "SpecialBall", 0.6},
                            {ParticleEffectType::HollowBall, "HollowBall", 0.45}}) {
    Shot s;
    s.file = "particle_" + std::to_string(int(p.type)) + "_" + p.name + ".png";
    s.seconds = p.at;
    // Setup runs after this function has returned, so it captures a copy of the type rather than
    // the loop variable.
    ParticleEffectType type = p.type;
    s.setup = [type](EffectTemplates::Parts& parts, plat::Scene&, plat::GameObject*) {
      parts.effectMgr->CreateParticleEffect(type, {0, 1, 0}, {});
    };
    out.push_back(std::move(s));
  }

  // Interface effects at the centre of the screen (UI units are half a pixel here).
  auto ui = [&](UIEffectType type, const char* name, double at,
                std::function<void(UIEffectCtlBase*)> start) {
    Shot s;
    s.file = "ui_" + std::to_string(int(type)) + "_" + name + ".png";
    s.halfHeight = 3.2;
    s.seconds = at;
    // Both values are captured by copy because this lambda outlives the helper's parameters.
    s.setup = [type, start](EffectTemplates::Parts& parts, plat::Scene&, plat::GameObject*) {
      // A null start means that creating the effect is enough. If creation fails, start is skipped
      // and the picture is still written, without the effect.
      if (UIEffectCtlBase* e = parts.effectMgr->CreateUIEffect(type, {}); e && start) start(e);
    };
    out.push_back(std::move(s));
  };
  using U = UIEffectType;
  ui(U::AllCombo, "AllCombo", 1.0, nullptr);
  ui(U::ComboShow, "ComboShow", 0.3, nullptr);
  ui(U::ComboInterrupt, "ComboInterrupt", 0.2, nullptr);
  ui(U::MainBallProtectLight, "MainBallProtectLight", 0.25, nullptr);
  ui(U::ClickBall, "ClickBall", 0.2, nullptr);
  // The cast is unchecked, here and in the entries below, so the class must be the controller that
  // this type's template carries.
  ui(U::Text, "Text", 0.6, [](UIEffectCtlBase* e) { static_cast<UIEffect_Text*>(e)->Play("+120"); });
  ui(U::BallShow, "BallShow", 0.3, nullptr);
  ui(U::GoldPrompt, "GoldPrompt", 1.4,
     [](UIEffectCtlBase* e) { static_cast<UIEffect_GoldPrompt*>(e)->Play(1500, 3); });
  ui(U::UsePhy, "UsePhy", 0.7, [](UIEffectCtlBase* e) { static_cast<UIEffect_UsePhy*>(e)->Init(-1); });
  // These three types share one controller class, start value and time, and differ only in type
  // and file name.
  for (auto [t, n] : std::vector<std::pair<U, const char*>>{
           {U::AddItem_LengtheningLine, "AddItem_LengtheningLine"},
           {U::AddItem_RegretBall, "AddItem_RegretBall"},
           {U::AddItem_MoveMainBall, "AddItem_MoveMainBall"}})
    ui(t, n, 0.7, [](UIEffectCtlBase* e) { static_cast<UIEffect_UsePhy*>(e)->Init(3); });
  ui(U::CrownFlyChest, "CrownFlyChest", 0.45, [](UIEffectCtlBase* e) {
    static_cast<UIEffect_CrownFlyChest*>(e)->Init(Vec3{120, 820, 0}, Vec3{430, 140, 0});
  });

  Shot toast;
  toast.file = "toast.png";
  toast.height = 300;
  toast.ball = false;
  toast.seconds = 0.8;
  toast.setup = [](EffectTemplates::Parts& parts, plat::Scene&, plat::GameObject*) {
    // The language data is initialised ahead of the text lookup in the next statement.
    LocalDataMgr::Init();
    parts.prompt->Show(LocalDataMgr::GetLanguageText(20005, 1));
  };
  out.push_back(std::move(toast));

  Shot glyphs;
  glyphs.file = "glyph_text.png";
  glyphs.width = 540;
  glyphs.height = 300;
  glyphs.ball = false;
  // Makes Take tick exactly once: t = 0 passes its test and t = 1/60 does not.
  glyphs.seconds = kFrame;
  glyphs.setup = [](EffectTemplates::Parts&, plat::Scene& scene, plat::GameObject* canvas) {
    plat::GameObject* go = scene.CreateObject("Glyphs", canvas);
    go->AddComponent<plat::RectTransform>()->sizeDelta = {0, 120};
    go->transform().SetLocalScale({2, 2, 1});  // a close-up of the glyphs
    go->AddComponent<plat::Text>()->text = "+1.5K";
    go->AddComponent<plat::HorizontalLayoutGroup>();
    go->AddComponent<UIText>();
  };
  out.push_back(std::move(glyphs));
  return out;
}

}  // namespace

int WriteEffectGallery(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The error_code overload reports failure here instead of throwing. A folder that already exists
  // is not an error.
  if (ec) {
    plat::Log::Error("Effect gallery: cannot create \"" + dir + "\": " + ec.message());
    return 0;
  }
  // Must come before the first Take, because EffectMgr instantiates effects from registered
  // templates by path.
  EffectTemplates::RegisterAll();
  int written = 0;
  // A failed picture adds 0 and the loop goes on, so the result can be lower than the number of
  // shots.
  for (const Shot& s : Shots()) written += Take(dir, s);
  return written;
}
