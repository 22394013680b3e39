#include "platform/ui/InputFieldCaret.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace plat {

void InputFieldCaret::Draw(UiDrawContext& ctx, const UiMapping& map, Rect r, float alpha) {
  auto f = field.lock();
  auto t = f ? f->textComponent.lock() : nullptr;
  if (!f || !t || !f->focused()) return;
  std::string shown = f->DisplayText();
  double full = t->MeasurePrefix(ctx.text, shown, shown.size(), map.sy) * map.sx;
  double x0 = t->align == TextAlign::Left     ? r.x
              : t->align == TextAlign::Center ? r.x + (r.width - full) / 2
                                              : r.x + r.width - full;
  auto xAt = [&](size_t bytes) { return x0 + t->MeasurePrefix(ctx.text, shown, bytes, map.sy) * map.sx; };
  double lineH = t->fontSize * 1.25 * map.sy;
  double y = r.y + (r.height - lineH) / 2;
  size_t caret = f->DisplayCaret();
  // Selection (in the field's own text; shown only without a composition).
  if (f->composition().empty() && f->selectionAnchor() != f->caret() &&
      f->contentType != InputField::ContentType::Password) {
    double a = xAt(std::min(f->selectionAnchor(), f->caret()));
    double b = xAt(std::max(f->selectionAnchor(), f->caret()));
    Color c = f->selectionColor;
    c.a *= alpha;
    ctx.renderer.FillRect({a, y, b - a, lineH}, c);
  }
  Color cc = f->caretColor;
  cc.a *= alpha;
  if (!f->composition().empty()) {
    // The IME composition is underlined where it will be inserted.
    double a = xAt(caret), b = xAt(caret + f->composition().size());
    ctx.renderer.FillRect({a, y + lineH - 2 * map.sy, b - a, std::max(1.0, 3 * map.sy)}, cc);
    caret += f->composition().size();
  }
  // A caret that blinks twice a second (always shown in the first half-second of focus).
  if (std::fmod(Time::unscaledTime(), 1.0) < 0.5 || Time::unscaledTime() == 0)
    ctx.renderer.FillRect({xAt(caret), y, std::max(2.0, 3 * map.sx), lineH}, cc);
}

}  // namespace plat
