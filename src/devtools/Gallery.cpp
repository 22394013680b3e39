/*
 * Builds sample screens of the UI toolkit in memory, puts their widgets into chosen states and
 * saves each screen as a PNG. WritePictures makes one headless 1080x1920 renderer and gives every
 * page function a new Sheet, which holds the engine, scene and canvas for that page. A page adds
 * widgets through the sheet's builder, feeds made-up input events to its UiSystem and calls Shot,
 * which draws and appends the path to the shared result list. The effect pictures come last, and
 * their folder is listed instead of the single files.
 */
#include "devtools/Gallery.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/store/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/UiSystem.h"
#include "presentation/BallArt.h"
#include "presentation/EffectGallery.h"
#include "screens/PanelBase.h"
#include "screens/WindowBase.h"

using namespace plat;

namespace {

// Adds nothing to WindowBase, so the fade that WindowFade pictures is the base class's own Show.
class GalleryWindow : public WindowBase {};
class GalleryPanel : public PanelBase {};

// The stage for one page. Members initialise in declaration order and build on each other: the
// engine makes the scene, the scene gives the UI system, and the builder needs the scene and the
// renderer, so they can't be reordered freely. The renderers are only borrowed and must outlive
// the sheet.
struct Sheet {
  Renderer& r;
  TextRenderer& text;
  Engine engine;
  Scene* scene = engine.CreateScene("Gallery", false);
  UiSystem& ui = scene->System<UiSystem>();
  UiBuilder b{*scene, &r};
  Canvas* canvas = nullptr;
  GameObject* root = nullptr;

  Sheet(Renderer& rr, TextRenderer& t) : r(rr), text(t) {
    ui.SetScreenSize(r.width(), r.height());
    canvas = b.MakeCanvas("Canvas");
    root = &canvas->gameObject();
    Image* bg = b.MakeImage(root, "Backdrop", {}, {}, UiArt::FeltPanel(r));
    bg->rectTransform()->Stretch();
    bg->sliceScale = 4;
  }
  // Turns a widget position (origin at the centre, y up) into the screen point an input event
  // needs (origin at the top left, y down). It assumes the 1080x1920 picture: {0, 700} becomes
  // {540, 260}.
  static Vec2 At(double x, double y) { return {540 + x, 960 - y}; }
  Text* Caption(GameObject* parent, const std::string& s, Vec2 pos, double size = 34) {
    Text* t = b.MakeText(parent, "Caption", s, {1000, 50}, pos, size, UiStyle::GoldLight);
    t->shadow = true;
    return t;
  }
  // Draws the UI as it stands, without ticking the engine, so held presses and half-done fades are
  // pictured as they are. The path is listed only when the screenshot succeeded.
  bool Shot(const std::string& path, std::vector<std::string>& out) {
    r.Clear(Color::Black());
    ui.Draw(r, text);
    if (!r.Screenshot(path)) return false;
    out.push_back(path);
    return true;
  }
};

// Buttons, toggles, a toggle group, sliders, a choice list, a text input and the icons.
void Widgets(Sheet& s, std::vector<std::string>& out, const std::string& dir) {
  s.Caption(s.root, "Velvet Cue · 界面 · Interface", {0, 880}, 52)->bold = true;
  const char* states[3] = {"Normal", "Pressed", "Disabled"};
  UiArt::ButtonKind kinds[3] = {UiArt::ButtonKind::Gold, UiArt::ButtonKind::Green,
                                UiArt::ButtonKind::Navy};
  const char* labels[3] = {"开始 Play", "Loja", "设置"};
  for (int st = 0; st < 3; ++st) s.Caption(s.root, states[st], {-340.0 + 340 * st, 790});
  // Each held widget gets a pointer id of its own, and no Up follows, so all of them are still
  // pressed when the picture is taken at the end of the page: ids 1 to 3 go to the buttons, 4 to
  // the toggle, 5 to the slider.
  int pointer = 1;
  for (int k = 0; k < 3; ++k)
    for (int st = 0; st < 3; ++st) {
      Vec2 pos{-340.0 + 340 * st, 700.0 - 130 * k};
      Button* btn = s.b.MakeButton(s.root, "Button", labels[k], {300, 110}, pos, kinds[k]);
      if (st == 2) btn->SetInteractable(false);
      if (st == 1) s.ui.Dispatch(InputEvent::Down(Sheet::At(pos.x, pos.y), pointer++));
    }
  // Toggles: off, on, pressed, disabled.
  s.Caption(s.root, "Toggles", {0, 330});
  auto* group = s.root->AddComponent<ToggleGroup>();
  const char* tabNames[3] = {"中文", "English", "Português"};
  for (int i = 0; i < 3; ++i) {
    Toggle* t = s.b.MakeToggle(s.root, "Tab", tabNames[i], {-340.0 + 340 * i, 250}, group);
    // A width of 300 on a pitch of 340 leaves a gap of 40 between neighbouring tabs.
    t->gameObject().GetComponent<RectTransform>()->sizeDelta.x = 300;
    if (i == 1) t->SetIsOn(true);
  }
  Toggle* off = s.b.MakeToggle(s.root, "Off", "Som", {-340, 140});
  Toggle* pressed = s.b.MakeToggle(s.root, "Pressed", "Música", {0, 140});
  pressed->SetIsOn(true);
  s.ui.Dispatch(InputEvent::Down(Sheet::At(-90, 140), pointer++));
  Toggle* disabled = s.b.MakeToggle(s.root, "Disabled", "锁定", {340, 140});
  disabled->SetIsOn(true);
  disabled->SetInteractable(false);
  for (Toggle* t : {off, pressed, disabled})
    t->gameObject().GetComponent<RectTransform>()->sizeDelta.x = 300;
  // Sliders: normal, pressed (held on the knob), disabled.
  s.Caption(s.root, "Sliders", {0, 50});
  Slider* a = s.b.MakeSlider(s.root, "Slider", {800, 36}, {0, -20});
  a->SetValue(0.35);
  Slider* held = s.b.MakeSlider(s.root, "Held", {800, 36}, {0, -100});
  held->SetValue(0.7);
  // The press must land on the knob, so its place is worked out from the value: left end -400, an
  // inset of 18, then 0.7 of the 764 left over (800 less 18 at both ends), which gives x = 152.8.
  s.ui.Dispatch(InputEvent::Down(Sheet::At(-400 + 18 + 0.7 * 764, -100), pointer++));
  Slider* d = s.b.MakeSlider(s.root, "Disabled", {800, 36}, {0, -180});
  d->SetValue(0.55);
  d->SetInteractable(false);
  // A choice list and a text input holding Chinese and Portuguese text.
  s.Caption(s.root, "Choice list · Text input", {0, -260});
  Dropdown* dd = s.b.MakeDropdown(s.root, "Lang", {440, 96}, {-260, -340}, {"Português", "中文", "English"});
  (void)dd;
  Dropdown* ddOff = s.b.MakeDropdown(s.root, "LangOff", {440, 96}, {260, -340}, {"Bloqueado"});
  ddOff->SetInteractable(false);
  InputField* in = s.b.MakeInput(s.root, "Name", {960, 100}, {0, -460}, "Nome do jogador");
  // A text event carries no position, so a tap has to pick the field first. Pointer 0 is apart
  // from the ids still held down above.
  s.ui.Dispatch(InputEvent::Down(Sheet::At(0, -460), 0));
  s.ui.Dispatch(InputEvent::Up(Sheet::At(0, -460), 0));
  s.ui.Dispatch(InputEvent::Text("台球大师 · Açúcar e São João"));
  InputField* empty = s.b.MakeInput(s.root, "Empty", {960, 100}, {0, -580}, "输入名字… (placeholder)");
  (void)empty;
  (void)in;
  // Icons: stars, ball icons by number, pocket icons and the gold glyphs.
  s.Caption(s.root, "Icons", {0, -660});
  auto* row = s.b.MakeRect(s.root, "Balls", {1040, 70}, {0, -730});
  auto* h = row->gameObject().AddComponent<HorizontalLayoutGroup>();
  h->spacing = 2;
  h->centre = true;
  // Sixteen icons of 62 with fifteen gaps of 2 take 1022 of the row's 1040.
  for (int n = 0; n <= 15; ++n)
    s.b.MakeImage(&row->gameObject(), "Ball", {62, 62}, {}, BallArt::BallIcon(s.r, n));
  auto* row2 = s.b.MakeRect(s.root, "Icons", {1040, 90}, {0, -820});
  auto* h2 = row2->gameObject().AddComponent<HorizontalLayoutGroup>();
  h2->spacing = 10;
  h2->centre = true;
  for (int i = 0; i < 3; ++i) s.b.MakeImage(&row2->gameObject(), "Star", {80, 80}, {}, UiArt::Star(s.r, i < 2));
  for (int i = 0; i < 2; ++i) s.b.MakeImage(&row2->gameObject(), "Pocket", {72, 72}, {}, BallArt::PocketIcon(s.r, i));
  for (char c : std::string("x1250+"))
    s.b.MakeImage(&row2->gameObject(), "Glyph", {46, 64}, {}, UiArt::Glyph(s.r, c));
  s.Shot(dir + "/widgets.png", out);
}

// A scroll view part-scrolled (vertical list of level rows) and a horizontal one.
void Scrolling(Sheet& s, std::vector<std::string>& out, const std::string& dir) {
  s.Caption(s.root, "Scroll views", {0, 860}, 52);
  ScrollRect* list = s.b.MakeScrollView(s.root, "Levels", {900, 900}, {0, 300}, {876, 2400}, false, true);
  auto content = list->content.lock();
  auto* grid = content->gameObject().AddComponent<GridLayoutGroup>();
  // Cell width plus 28 on both sides fills the content's 876. Seventeen rows of 120 with sixteen
  // gaps of 16 need 2296, which fits the content height of 2400 with the padding; more rows need a
  // taller content.
  grid->cellSize = {820, 120};
  grid->spacing = {0, 16};
  grid->padding = {28, 20};
  for (int i = 1; i <= 17; ++i) {
    Button* row = s.b.MakeButton(&content->gameObject(), "Row", "", {820, 120}, {},
                                 i % 3 == 0 ? UiArt::ButtonKind::Gold : UiArt::ButtonKind::Navy);
    Text* t = row->gameObject().GetComponentInChildren<Text>();
    t->text = "关卡 Nível " + std::to_string(i);
    t->align = TextAlign::Left;
    t->rectTransform()->sizeDelta = {-60, 0};
    for (int st = 0; st < 3; ++st) {
      Image* star = s.b.MakeImage(&row->gameObject(), "Star", {64, 64}, {190.0 + 72 * st, 2},
                                  UiArt::Star(s.r, st < (i % 4)));
      (void)star;
    }
  }
  s.ui.Layout();
  // Vertical positions count from the bottom, 1 being the top, so 0.62 is 38 % down: 570 of the
  // 1500 by which the content exceeds the view. The caption below repeats both positions and has
  // to change with them.
  list->SetNormalizedPosition({0, 0.62});
  ScrollRect* strip = s.b.MakeScrollView(s.root, "Balls", {900, 220}, {0, -320}, {1800, 196}, true, false);
  auto sc = strip->content.lock();
  auto* h = sc->gameObject().AddComponent<HorizontalLayoutGroup>();
  h->spacing = 20;
  h->padding = 20;
  for (int n = 1; n <= 15; ++n) s.b.MakeImage(&sc->gameObject(), "Ball", {150, 150}, {}, BallArt::BallIcon(s.r, n));
  s.ui.Layout();
  strip->SetNormalizedPosition({0.4, 0});
  s.Caption(s.root, "part-scrolled: 38 % down the list, 40 % along the strip", {0, -500});
  // Elastic end: a drag past the top of a second list, held.
  ScrollRect* pulled = s.b.MakeScrollView(s.root, "Pulled", {900, 300}, {0, -720}, {876, 900}, false, true);
  auto pc = pulled->content.lock();
  // These positions are meant from the content's top left corner, which the anchors set below
  // establish: x 438 is half of 876, and the first row's centre lies 70 under the top edge.
  for (int i = 0; i < 6; ++i)
    s.b.MakeButton(&pc->gameObject(), "Row", "Pulled past its end", {800, 110}, {438, -70.0 - 130 * i});
  for (auto& ch : pc->gameObject().children())
    ch->GetComponent<RectTransform>()->SetAnchors({0, 1}, {0, 1}, {0.5, 0.5});
  s.ui.Dispatch(InputEvent::Down(Sheet::At(0, -700), 5));
  // The list starts at its top, so pulling down 200 in ten steps of 20 drags it beyond its end.
  // There is no Up, because the picture has to show it still held.
  for (int i = 1; i <= 10; ++i) s.ui.Dispatch(InputEvent::Move(Sheet::At(0, -700 - 20.0 * i), 5));
  s.Shot(dir + "/scrollview.png", out);
}

// A panel with a window fading in over it, at 0, 50 and 100 % of the fade.
void WindowFade(Sheet& s, std::vector<std::string>& out, const std::string& dir) {
  auto* panelRt = s.b.MakeFill(s.root, "Panel");
  auto* panel = panelRt->gameObject().AddComponent<GalleryPanel>();
  s.Caption(&panelRt->gameObject(), "Mapa · 地图", {0, 800}, 64);
  for (int i = 0; i < 4; ++i)
    s.b.MakeButton(&panelRt->gameObject(), "Level", "Nível " + std::to_string(i + 1), {400, 130},
                   {0, 400.0 - 170 * i}, i == 0 ? UiArt::ButtonKind::Gold : UiArt::ButtonKind::Green);
  panel->Show(false, 0, nullptr);
  // The dimming layer carries the window component and the frame is its child, so the two fade as
  // one over the panel.
  Image* dim = s.b.MakeImage(s.root, "Window", {}, {}, nullptr, {0, 0, 0, 0.55f});
  dim->rectTransform()->Stretch();
  auto* window = dim->gameObject().AddComponent<GalleryWindow>();
  Image* frame = s.b.MakeWindowPanel(&dim->gameObject(), "Frame", {860, 900}, "Vitória! 胜利");
  for (int i = 0; i < 3; ++i)
    s.b.MakeImage(&frame->gameObject(), "Star", {150, 150}, {-180.0 + 180 * i, 160}, UiArt::Star(s.r, i < 2));
  s.Caption(&frame->gameObject(), "Ouro +1250", {0, -20}, 48);
  s.b.MakeButton(&frame->gameObject(), "Next", "Continuar", {420, 130}, {0, -250});
  window->Show(true, 0.12f, nullptr);
  auto alpha = [&] { return window->gameObject().GetComponent<CanvasGroup>()->alpha; };
  // Taken before any tick, so the fade is still at its start.
  s.Shot(dir + "/window_fade_000.png", out);
  while (alpha() < 0.5f) s.engine.Tick(0.01);
  // Ticks come in steps of 0.01, so the loop may stop a little above one half; the log gives the
  // opacity really pictured.
  Log::Info("gallery: half-way picture at opacity " + std::to_string(alpha()));
  s.Shot(dir + "/window_fade_050.png", out);
  // Twenty ticks advance 0.2, well past the 0.12 given to Show, so the fade has ended.
  for (int i = 0; i < 20; ++i) s.engine.Tick(0.01);
  s.Shot(dir + "/window_fade_100.png", out);
}

void OpenList(Sheet& s, std::vector<std::string>& out, const std::string& dir) {
  s.Caption(s.root, "Choice list, open", {0, 700}, 52);
  Dropdown* dd = s.b.MakeDropdown(s.root, "Lang", {560, 110}, {0, 500}, {"中文", "English", "Português", "Español"});
  dd->SetValue(2, false);
  // Down and Up on the same spot make a tap on the middle of the closed list, which opens it for
  // the picture.
  s.ui.Dispatch(InputEvent::Down(Sheet::At(0, 500)));
  s.ui.Dispatch(InputEvent::Up(Sheet::At(0, 500)));
  s.Shot(dir + "/dropdown_open.png", out);
}

}  // namespace

std::vector<std::string> Gallery::WritePictures(const std::string& dir) {
  std::error_code ec;
  // With an error code this call reports failure instead of throwing, and a folder that already
  // exists is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Log::Error("gallery: cannot make folder '" + dir + "': " + ec.message());
    return {};
  }
  auto r = Renderer::Create({.width = 1080, .height = 1920, .headless = true});
  if (!r) return {};
  TextRenderer text(*r);
  std::vector<std::string> out;
  using Page = void (*)(Sheet&, std::vector<std::string>&, const std::string&);
  // A new sheet for every page keeps widgets and held pointers from leaking into the next one;
  // only the renderers and the result list are shared. Pages ignore a failed Shot, so one lost
  // picture doesn't stop the others.
  for (Page page : {Page(Widgets), Page(Scrolling), Page(WindowFade), Page(OpenList)}) {
    Sheet s(*r, text);
    page(s, out, dir);
  }
  // The effects have their own sheet in a sub-folder; they make their own renderers.
  std::string effects = (std::filesystem::path(dir) / "effects").string();
  int written = WriteEffectGallery(effects);
  // This entry is a folder, unlike the picture paths before it. A full run returns seven entries:
  // six pictures (three of them from the fade) and this folder.
  if (written > 0) out.push_back(effects);
  else Log::Error("gallery: no effect pictures were written to '" + effects + "'");
  return out;
}
