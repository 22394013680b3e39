/*
 * Creates game objects in the scene, adds interface components to them and links the parts into
 * finished controls. MakeRect is the base step: images and texts are built on it, and the larger
 * controls are put together from those. With a renderer the pictures come from UiArt; without one
 * an image has no sprite and takes a palette colour instead of a white tint. Controls refer to
 * their parts by weak pointer, so a part has to exist before it is linked.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiStyle.h"

namespace plat {
namespace {

// Gives a typed weak reference to a component. `shared_from_this` works only on an object that a
// shared pointer already holds, so pass components that came from AddComponent. The cast is
// unchecked: T must be the component's own class or a base of it, as in Weak<Graphic>(img).
template <class T>
std::weak_ptr<T> Weak(T* c) {
  return std::static_pointer_cast<T>(c->shared_from_this());
}

}  // namespace

// Takes a UiArt factory whose only parameter is the renderer. UiArt::Button also needs a kind, so
// its callers test `r_` themselves.
std::shared_ptr<Sprite> UiBuilder::Art(std::shared_ptr<Sprite> (*make)(Renderer&)) {
  return r_ ? make(*r_) : nullptr;
}

Canvas* UiBuilder::MakeCanvas(const std::string& name, int sortOrder) {
  GameObject* o = scene_.CreateObject(name);
  o->AddComponent<RectTransform>();
  auto* c = o->AddComponent<Canvas>();
  c->sortOrder = sortOrder;
  return c;
}

RectTransform* UiBuilder::MakeRect(GameObject* parent, const std::string& name, Vec2 size,
                                   Vec2 pos) {
  GameObject* o = scene_.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->anchoredPosition = pos;
  return rt;
}

// Once stretched, `sizeDelta` is a difference from the parent's size rather than a size, which is
// why callers set negative values on the result to inset it.
RectTransform* UiBuilder::MakeFill(GameObject* parent, const std::string& name) {
  auto* rt = MakeRect(parent, name, {});
  rt->Stretch();
  return rt;
}

Image* UiBuilder::MakeImage(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos,
                            std::shared_ptr<Sprite> sprite, Color color) {
  auto* rt = MakeRect(parent, name, size, pos);
  auto* img = rt->gameObject().AddComponent<Image>();
  SetPicture(*img, std::move(sprite), color);
  return img;
}

void UiBuilder::SetPicture(Image& img, std::shared_ptr<Sprite> sprite, Color color) {
  img.sprite = std::move(sprite);
  img.color = color;
  // The left border alone decides whether the picture is sliced.
  if (img.sprite && img.sprite->borderLeft > 0) img.type = Image::Type::Sliced;
}

Text* UiBuilder::MakeText(GameObject* parent, const std::string& name, const std::string& text,
                          Vec2 size, Vec2 pos, double fontSize, Color color) {
  auto* rt = MakeRect(parent, name, size, pos);
  auto* t = rt->gameObject().AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

// The button's face is its own object's image, and the label is a stretched child. A pointer that
// hits the label still reaches the button, because UiSystem::Handler climbs from the hit object
// through its parents.
Button* UiBuilder::MakeButton(GameObject* parent, const std::string& name,
                              const std::string& label, Vec2 size, Vec2 pos,
                              UiArt::ButtonKind kind) {
  auto sprite = r_ ? UiArt::Button(*r_, kind) : nullptr;
  Color flat = kind == UiArt::ButtonKind::Gold ? UiStyle::Gold
               : kind == UiArt::ButtonKind::Green ? UiStyle::Felt : UiStyle::NavyLight;
  // `sprite` is copied here, not moved, because the corner radius below still depends on whether
  // there is one. White leaves the picture's own colours as they are.
  Image* img = MakeImage(parent, name, size, pos, sprite, sprite ? Color::White() : flat);
  img->sliceScale = 0.75;
  if (!sprite) img->cornerRadius = 24;
  auto* b = img->gameObject().AddComponent<Button>();
  b->targetGraphic = Weak<Graphic>(img);
  Color ink = kind == UiArt::ButtonKind::Gold ? UiStyle::Ink : UiStyle::Cream;
  // The font follows the height: a button 100 units high gets 36-unit text.
  Text* t = MakeText(&img->gameObject(), "Text", label, {}, {}, size.y * 0.36, ink);
  t->rectTransform()->Stretch();
  t->rectTransform()->anchoredPosition = {0, 3};
  t->bold = true;
  if (kind != UiArt::ButtonKind::Gold) t->shadow = true;
  return b;
}

// Builds a row of 420×96 units with the box at the left, the mark inside the box and the label
// beside it. The Toggle sits on the row object, so a hit on any part climbs to it.
Toggle* UiBuilder::MakeToggle(GameObject* parent, const std::string& name,
                              const std::string& label, Vec2 pos, ToggleGroup* group) {
  auto* rt = MakeRect(parent, name, {420, 96}, pos);
  GameObject* o = &rt->gameObject();
  auto* hit = o->AddComponent<Image>();  // transparent: the whole row catches the pointer
  // A clear image still takes hits: UiSystem::Raycast tests the rectangle and the flags, not the
  // colour.
  hit->color = Color::Clear();
  Image* box = MakeImage(o, "Background", {84, 84}, {}, Art(UiArt::CheckBox),
                         r_ ? Color::White() : UiStyle::Navy);
  box->rectTransform()->SetAnchors({0, 0.5}, {0, 0.5}, {0, 0.5});
  if (!r_) box->cornerRadius = 16;
  Image* mark = MakeImage(&box->gameObject(), "Checkmark", {76, 76}, {}, Art(UiArt::CheckMark),
                          r_ ? Color::White() : UiStyle::Gold);
  Text* t = MakeText(o, "Label", label, {320, 96}, {}, 40, UiStyle::Cream);
  t->rectTransform()->SetAnchors({0, 0.5}, {0, 0.5}, {0, 0.5});
  // The box is 84 units wide from the left edge, so 104 leaves a gap of 20 before the label.
  t->rectTransform()->anchoredPosition = {104, 0};
  t->align = TextAlign::Left;
  auto* tg = o->AddComponent<Toggle>();
  tg->targetGraphic = Weak<Graphic>(box);
  tg->graphic = Weak<Graphic>(mark);
  // The off state is set once the mark is linked, and before the toggle joins its group.
  tg->SetIsOnWithoutNotify(false);
  if (group) tg->SetGroup(group);
  return tg;
}

// The track fills the slider, and two inset areas above it hold the fill and the knob. All sizes
// derive from the height, so the proportions hold for any `size.y`. The knob is made last and so
// is drawn over the fill.
Slider* UiBuilder::MakeSlider(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos) {
  auto* rt = MakeRect(parent, name, size, pos);
  GameObject* o = &rt->gameObject();
  Image* track = MakeImage(o, "Background", {}, {}, Art(UiArt::Well),
                           r_ ? Color::White() : UiStyle::Navy);
  track->rectTransform()->Stretch();
  track->sliceScale = 0.5;
  auto* area = MakeFill(o, "Fill Area");
  area->sizeDelta = {-size.y * 0.3, -size.y * 0.3};
  Image* fill = MakeImage(&area->gameObject(), "Fill", {}, {},
                          r_ ? UiArt::Button(*r_, UiArt::ButtonKind::Gold) : nullptr, UiStyle::Gold);
  fill->rectTransform()->Stretch();
  fill->sliceScale = size.y / 140;
  // Hits pass through the fill to the track beneath it, from which the search climbs to the
  // slider.
  fill->raycastTarget = false;
  auto* handleArea = MakeFill(o, "Handle Slide Area");
  // Narrows the knob's range by one slider height in total: at 400×40 the area is 360 wide.
  handleArea->sizeDelta = {-size.y, 0};
  Image* knob = MakeImage(&handleArea->gameObject(), "Handle", {size.y * 1.5, size.y * 1.5}, {},
                          Art(UiArt::Knob), r_ ? Color::White() : UiStyle::GoldLight);
  // The anchors set next stretch the knob vertically, so its height is the area's height plus this
  // delta. For a slider 40 high that is 40 + 20 = 60, equal to the width of 40 × 1.5 = 60, which
  // keeps the knob round.
  knob->rectTransform()->sizeDelta = {size.y * 1.5, size.y * 0.5};
  knob->rectTransform()->anchorMin.y = 0;
  knob->rectTransform()->anchorMax.y = 1;
  if (!r_) knob->cornerRadius = size.y;
  auto* s = o->AddComponent<Slider>();
  s->targetGraphic = Weak<Graphic>(knob);
  s->fillRect = Weak(fill->rectTransform());
  s->handleRect = Weak(knob->rectTransform());
  // Has to follow the links to the fill and the knob, since these are the parts it places.
  s->UpdateVisuals();
  return s;
}

// The background carries the ScrollRect, and a masked viewport inside it holds the content. The
// scrollbars are children of the background, not of the viewport, so the mask does not cut them
// off.
ScrollRect* UiBuilder::MakeScrollView(GameObject* parent, const std::string& name, Vec2 size,
                                      Vec2 pos, Vec2 contentSize, bool horizontal,
                                      bool vertical) {
  Image* bg = MakeImage(parent, name, size, pos, Art(UiArt::Well),
                        r_ ? Color::White() : UiStyle::Navy);
  bg->sliceScale = 0.6;
  GameObject* o = &bg->gameObject();
  auto* view = MakeFill(o, "Viewport");
  view->sizeDelta = {-24, -24};
  view->gameObject().AddComponent<RectMask>();
  auto* content = MakeRect(&view->gameObject(), "Content", contentSize);
  // Anchors and pivot are all at the top left, so content larger than the viewport starts with its
  // top-left corner in view.
  content->SetAnchors({0, 1}, {0, 1}, {0, 1});
  auto* sr = o->AddComponent<ScrollRect>();
  sr->content = Weak(content);
  sr->viewport = Weak(view);
  sr->horizontal = horizontal;
  sr->vertical = vertical;
  // Makes one bar, horizontal when `h` is true. It runs after the content and viewport are linked,
  // and hands the bar to the ScrollRect only when its handle and direction are set.
  auto makeBar = [&](bool h) {
    auto* brt = MakeRect(o, h ? "Scrollbar Horizontal" : "Scrollbar Vertical", {});
    if (h) {
      brt->SetAnchors({0, 0}, {1, 0}, {0.5, 0});
      // The bar spans the edge less 40 units: in a view 600 wide it is 560 long and 14 thick.
      brt->sizeDelta = {-40, 14};
      brt->anchoredPosition = {0, 6};
    } else {
      brt->SetAnchors({1, 0}, {1, 1}, {1, 0.5});
      brt->sizeDelta = {14, -40};
      brt->anchoredPosition = {-6, 0};
    }
    auto* track = brt->gameObject().AddComponent<Image>();
    track->color = {1, 1, 1, 0.08f};
    track->cornerRadius = 7;
    Image* handle = MakeImage(&brt->gameObject(), "Handle", {}, {}, nullptr, UiStyle::Gold);
    handle->cornerRadius = 7;
    handle->rectTransform()->sizeDelta = {};
    auto* bar = brt->gameObject().AddComponent<Scrollbar>();
    bar->direction = h ? Scrollbar::Direction::LeftToRight : Scrollbar::Direction::BottomToTop;
    bar->handleRect = Weak(handle->rectTransform());
    bar->targetGraphic = Weak<Graphic>(handle);
    if (h) sr->SetHorizontalScrollbar(bar);
    else sr->SetVerticalScrollbar(bar);
  };
  if (horizontal) makeBar(true);
  if (vertical) makeBar(false);
  return sr;
}

// The placeholder and the typed text get the same font size, alignment and inset, so they occupy
// the same place. Change these values in pairs.
InputField* UiBuilder::MakeInput(GameObject* parent, const std::string& name, Vec2 size,
                                 Vec2 pos, const std::string& placeholder) {
  Image* bg = MakeImage(parent, name, size, pos, Art(UiArt::Well),
                        r_ ? Color::White() : UiStyle::Navy);
  bg->sliceScale = 0.6;
  GameObject* o = &bg->gameObject();
  Text* ph = MakeText(o, "Placeholder", placeholder, {}, {}, size.y * 0.4,
                      {0.9f, 0.85f, 0.7f, 0.45f});
  ph->rectTransform()->Stretch();
  ph->rectTransform()->sizeDelta = {-48, 0};
  ph->align = TextAlign::Left;
  Text* t = MakeText(o, "Text", "", {}, {}, size.y * 0.4, UiStyle::Cream);
  t->rectTransform()->Stretch();
  t->rectTransform()->sizeDelta = {-48, 0};
  t->align = TextAlign::Left;
  auto* f = o->AddComponent<InputField>();
  f->targetGraphic = Weak<Graphic>(bg);
  f->textComponent = Weak(t);
  f->placeholder = Weak<Graphic>(ph);
  f->Awake();  // wire the caret now that the text element exists
  return f;
}

Dropdown* UiBuilder::MakeDropdown(GameObject* parent, const std::string& name, Vec2 size,
                                  Vec2 pos, std::vector<std::string> options) {
  Image* bg = MakeImage(parent, name, size, pos,
                        r_ ? UiArt::Button(*r_, UiArt::ButtonKind::Navy) : nullptr,
                        r_ ? Color::White() : UiStyle::NavyLight);
  bg->sliceScale = 0.6;
  GameObject* o = &bg->gameObject();
  Text* t = MakeText(o, "Label", "", {}, {}, size.y * 0.38, UiStyle::Cream);
  t->rectTransform()->Stretch();
  // With a centred pivot, a width 96 smaller moved 16 to the left leaves 32 units free on the left
  // and 64 on the right, the side of the arrow.
  t->rectTransform()->sizeDelta = {-96, 0};
  t->rectTransform()->anchoredPosition = {-16, 0};
  t->align = TextAlign::Left;
  Text* arrow = MakeText(o, "Arrow", "▼", {60, size.y}, {}, size.y * 0.3, UiStyle::Gold);
  arrow->rectTransform()->SetAnchors({1, 0.5}, {1, 0.5}, {1, 0.5});
  arrow->rectTransform()->anchoredPosition = {-24, 0};
  auto* d = o->AddComponent<Dropdown>();
  d->targetGraphic = Weak<Graphic>(bg);
  d->captionText = Weak(t);
  d->options = std::move(options);
  d->itemHeight = size.y;
  // Comes after the options and the caption are set, because it picks the first option; `false` is
  // passed so that this initial choice is not treated as a change.
  d->SetValue(0, false);
  return d;
}

// The panel is placed at its parent's centre. The caller adds the contents as children of the
// returned image's object.
Image* UiBuilder::MakeWindowPanel(GameObject* parent, const std::string& name, Vec2 size,
                                  const std::string& title) {
  Image* panel = MakeImage(parent, name, size, {}, Art(UiArt::Panel),
                           r_ ? Color::White() : UiStyle::Navy);
  if (!r_) panel->cornerRadius = 40;
  // Positions count from the panel's centre: on a panel 1000 high the title's centre is at 410, so
  // its box of 100 reaches up to 460, 40 below the top edge.
  Text* t = MakeText(&panel->gameObject(), "Title", title, {size.x - 80, 100},
                     {0, size.y / 2 - 90}, 56, UiStyle::GoldLight);
  t->bold = true;
  t->shadow = true;
  return panel;
}

}  // namespace plat
