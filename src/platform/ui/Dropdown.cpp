/*
 * Runs a choice list whose open part lives as an overlay in UiSystem. Show and Hide keep the
 * expanded flag and the overlay registration in step. While the list is open, drawing and hit
 * testing both take their rows from ItemRect, so what is seen and what is pressed agree. A chosen
 * row goes through SetValue, which updates the caption and then tells the listeners.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace plat {

void Dropdown::SetValue(int v, bool notify) {
  if (options.empty()) v = 0;
  else v = std::clamp(v, 0, int(options.size()) - 1);
  // Compared after clamping: with three options and 2 chosen, SetValue(99) becomes 2 and notifies
  // nobody.
  bool changed = v != value_;
  value_ = v;
  // Written even when the value is unchanged, so Awake can fill the caption and a call after
  // editing the options refreshes it.
  if (auto c = captionText.lock()) c->text = options.empty() ? "" : options[v];
  if (!changed || !notify) return;
  // Iterates over a copy because a listener may change the list while it runs.
  auto listeners = onValueChanged;
  for (auto& fn : listeners)
    if (fn) fn(v);
}

void Dropdown::Show() {
  if (options.empty() || !IsInteractable()) return;
  expanded_ = true;
  scene().System<UiSystem>().SetOverlay(shared_from_this());
}

void Dropdown::Hide() {
  expanded_ = false;
  scene().System<UiSystem>().ClearOverlay(this);
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // Without this the overlay would stay registered for a disabled control.
  if (expanded_) Hide();
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (expanded_) Hide();
  else Show();
}

Rect Dropdown::ItemRect(int i) const {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return {};
  Rect r = rt->ScreenRect();
  double h = itemHeight * rt->Mapping().sy;
  return {r.x, r.y + r.height + i * h, r.width, h};
}

void Dropdown::DrawOverlay(UiDrawContext& ctx) {
  if (!expanded_ || options.empty()) return;
  auto* rt = gameObject().GetComponent<RectTransform>();
  double k = rt ? rt->Mapping().sy : 1;
  Rect first = ItemRect(0), last = ItemRect(int(options.size()) - 1);
  Rect list{first.x, first.y, first.width, last.y + last.height - first.y};
  ctx.renderer.FillRoundedRect({list.x + 6 * k, list.y + 10 * k, list.width, list.height},
                               14 * k, {0, 0, 0, 0.35f});
  ctx.renderer.FillRoundedRect(list, 14 * k, listColor);
  auto caption = captionText.lock();
  TextStyle st;
  st.size = std::max(1, int((caption ? caption->fontSize : 36) * k));
  st.color = itemTextColor;
  for (int i = 0; i < int(options.size()); ++i) {
    Rect ir = ItemRect(i);
    if (i == value_)
      ctx.renderer.FillRoundedRect({ir.x + 6 * k, ir.y + 4 * k, ir.width - 12 * k,
                                    ir.height - 8 * k}, 10 * k, highlightColor);
    Vec2 sz = ctx.text.Measure(options[i], st);
    ctx.text.Draw(options[i], {ir.x + 24 * k, ir.y + (ir.height - sz.y) / 2}, st);
  }
}

bool Dropdown::OverlayPointer(const InputEvent& e) {
  if (!expanded_) return false;
  if (e.type != InputEvent::Type::PointerDown) return true;  // the open list holds the pointer
  for (int i = 0; i < int(options.size()); ++i) {
    Rect r = ItemRect(i);
    // The bottom edge is excluded, so a press on the line between two rows chooses the lower one.
    if (e.pos.x >= r.x && e.pos.x <= r.x + r.width && e.pos.y >= r.y && e.pos.y < r.y + r.height) {
      // Closed before the value changes, so listeners see a collapsed list and may open it again.
      Hide();
      SetValue(i);
      return true;
    }
  }
  Hide();
  return true;
}

}  // namespace plat
