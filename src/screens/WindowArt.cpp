/*
 * Builds the common parts of the small windows: the dimmed root, the titled panel, labels and
 * captioned buttons. A window calls Root first and hangs the other parts under the object it gets
 * back; no state is kept between calls. Texts given as an id are bound through LanguageText, while
 * plain strings are written as they are. Row makes its buttons with Action and places them with
 * RowX.
 */
#include "screens/WindowArt.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiSystem.h"
#include "screens/LanguageText.h"

using plat::Vec2;

plat::GameObject* WindowArt::Root(plat::GameObject* canvas, const std::string& name) {
  plat::UiBuilder b(canvas->scene(), nullptr);
  plat::RectTransform* rt = b.MakeFill(canvas, name);
  plat::GameObject* o = &rt->gameObject();
  // The window starts hidden, so its parts can be added without being seen.
  o->SetActive(false);
  auto* dim = o->AddComponent<plat::Image>();
  dim->color = {0, 0, 0, 0.62f};
  // While the window shows over a still screen, what lies below it is kept as one picture.
  o->scene().System<plat::UiSystem>().AddBackdrop(dim);
  o->AddComponent<plat::CanvasGroup>();
  return o;
}

plat::Image* WindowArt::Panel(plat::GameObject* root, plat::Renderer* r, Vec2 size,
                              int titleId) {
  plat::UiBuilder b(root->scene(), r);
  plat::Image* panel = b.MakeWindowPanel(root, "Frame", size, "");
  // The panel is made with an empty title, which is then found by name and bound to its text id;
  // if there is no such object the panel is still returned.
  if (plat::GameObject* title = panel->gameObject().Find("Title"))
    LanguageText::Bind(title->GetComponent<plat::Text>(), titleId);
  return panel;
}

plat::Text* WindowArt::Label(plat::GameObject* parent, plat::Renderer* r, const std::string& text,
                             Vec2 pos, double fontSize, plat::Color color) {
  plat::UiBuilder b(parent->scene(), r);
  // The box is 1.6 times as high as the font size, so size 40 gets a height of 64.
  plat::Text* t = b.MakeText(parent, "Text", text, {760, fontSize * 1.6}, pos, fontSize, color);
  t->shadow = true;
  return t;
}

plat::Text* WindowArt::Label(plat::GameObject* parent, plat::Renderer* r, int textId, Vec2 pos,
                             double fontSize, plat::Color color, std::vector<std::string> args) {
  // Goes through the plain-text overload with an empty string, so both kinds of label look alike.
  plat::Text* t = Label(parent, r, "", pos, fontSize, color);
  LanguageText::Bind(t, textId, std::move(args));
  return t;
}

plat::Button* WindowArt::Action(plat::GameObject* parent, plat::Renderer* r,
                                const std::string& name, int labelId, Vec2 pos,
                                plat::UiArt::ButtonKind kind, std::function<void()> onClick,
                                Vec2 size, std::vector<std::string> args) {
  plat::UiBuilder b(parent->scene(), r);
  plat::Button* btn = b.MakeButton(parent, name, "", size, pos, kind);
  // The caption is made empty and bound afterwards, as with the panel title.
  if (plat::GameObject* caption = btn->gameObject().Find("Text"))
    LanguageText::Bind(caption->GetComponent<plat::Text>(), labelId, std::move(args));
  btn->AddListener(std::move(onClick));
  return btn;
}

std::vector<plat::Button*> WindowArt::Row(plat::GameObject* parent, plat::Renderer* r, double y,
                                          double step, Vec2 size,
                                          std::vector<RowButton> buttons) {
  std::vector<plat::Button*> made;
  for (size_t i = 0; i < buttons.size(); ++i) {
    // A reference into the function's own copy of the list, so moving onClick out of it below
    // leaves a caller's copied list intact.
    RowButton& b = buttons[i];
    made.push_back(Action(parent, r, b.name, b.labelId, {RowX(i, buttons.size(), step), y}, b.kind,
                          std::move(b.onClick), size));
  }
  return made;
}

double WindowArt::RowX(size_t i, size_t count, double step) {
  // Three buttons 300 apart stand at -300, 0 and 300, two at -150 and 150. The casts come before
  // the subtraction because size_t would wrap around for buttons left of the middle.
  return (double(i) - (double(count) - 1) / 2) * step;
}
