// Interface cost: a full screen (a window over a panel, 100 elements, 30 texts) drawn at
// 1080×1920 on the software renderer, and one pointer press routed through it.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "presentation/BallArt.h"

using namespace plat;

namespace {

// The members are built in the order they stand and destroyed in reverse, and that order matters:
// `text` draws through `*r`, `scene` comes from `engine`, and `ui` belongs to `scene`. Without a
// renderer `text` is null and the scene stays empty, so a user must check `r` first.
struct Screen {
  std::unique_ptr<Renderer> r = Renderer::Create({.width = 1080, .height = 1920, .headless = true});
  std::unique_ptr<TextRenderer> text = r ? std::make_unique<TextRenderer>(*r) : nullptr;
  Engine engine;
  Scene* scene = engine.CreateScene("Bench", false);
  UiSystem& ui = scene->System<UiSystem>();

  Screen() {
    if (!r) return;
    UiBuilder b(*scene, r.get());
    GameObject* root = &b.MakeCanvas("Canvas")->gameObject();
    Image* panel = b.MakeImage(root, "Panel", {}, {}, UiArt::FeltPanel(*r));
    panel->rectTransform()->Stretch();
    panel->gameObject().AddComponent<CanvasGroup>();
    // Running tallies kept by hand; the loops below carry on from them, so whatever is added must
    // be counted here too.
    int elements = 1, texts = 0;
    // A panel of 8 × 6 icon tiles, 20 buttons (each an image and a text) ...
    for (int i = 0; i < 48; ++i, ++elements)
      b.MakeImage(&panel->gameObject(), "Tile", {110, 110},
                  {-420.0 + 120 * (i % 8), 700.0 - 120 * (i / 8)}, BallArt::BallIcon(*r, i % 16));
    // Three columns 360 apart and rows 110 apart: button 19 is in column 1, row 6, at (0, -760).
    for (int i = 0; i < 20; ++i, elements += 2, ++texts)
      b.MakeButton(&panel->gameObject(), "Btn", "Nível " + std::to_string(i), {300, 100},
                   {-360.0 + 360 * (i % 3), -100.0 - 110 * (i / 3)});
    // ... and a window with its frame, 10 stars, 10 labels and 5 more images.
    Image* dim = b.MakeImage(root, "Window", {}, {}, nullptr, {0, 0, 0, 0.5f});
    dim->rectTransform()->Stretch();
    dim->gameObject().AddComponent<CanvasGroup>();
    Image* frame = b.MakeWindowPanel(&dim->gameObject(), "Frame", {860, 1000}, "Vitória 胜利");
    elements += 3;
    ++texts;
    for (int i = 0; i < 10; ++i, ++elements)
      b.MakeImage(&frame->gameObject(), "Star", {70, 70}, {-350.0 + 78 * i, 300}, UiArt::Star(*r, i % 2));
    // Carries on from the texts already counted, two to a row: text 21 stands at (200, 200) and
    // text 22 at (-200, 148).
    for (; texts < 30; ++texts, ++elements)
      b.MakeText(&frame->gameObject(), "Line", "Ouro +" + std::to_string(texts * 25),
                 {380, 50}, {-200.0 + 400 * (texts % 2), 200.0 - 52 * ((texts - 20) / 2)}, 34);
    while (elements < 100) {
      b.MakeImage(&frame->gameObject(), "Deco", {60, 60}, {-300.0 + 70 * (elements % 8), -420},
                  BallArt::PocketIcon(*r, elements % 6));
      ++elements;
    }
  }
};

void BM_DrawFullScreen(benchmark::State& state) {
  Screen s;
  if (!s.r) {
    state.SkipWithError("no renderer");
    // Leaves before the loop, which dereferences both the renderer and the text renderer.
    return;
  }
  for (auto _ : state) {
    // Part of the timed frame: each lap starts from the same black picture, so the
    // half-transparent window does not blend over the previous lap's.
    s.r->Clear(Color::Black());
    s.ui.Draw(*s.r, *s.text);
  }
}
BENCHMARK(BM_DrawFullScreen)->Unit(benchmark::kMillisecond);

void BM_RoutePointerPress(benchmark::State& state) {
  Screen s;
  if (!s.r) {
    state.SkipWithError("no renderer");
    return;
  }
  // This benchmark never draws, so the layout is run by hand, once and outside the timing.
  s.ui.Layout();
  // The same press is sent every lap with no release between, at the middle of the 1080-wide
  // screen.
  InputEvent down = InputEvent::Down({540, 1300});
  for (auto _ : state) benchmark::DoNotOptimize(s.ui.Dispatch(down));
}
BENCHMARK(BM_RoutePointerPress)->Unit(benchmark::kMicrosecond);

}  // namespace
