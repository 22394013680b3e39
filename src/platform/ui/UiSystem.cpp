/*
 * Lays out the registered canvases, draws them and routes pointer, wheel and key events to their
 * components. Drawing, hit testing and the backdrop search share one tree walk in drawing order,
 * so what is visited last lies on top and all three agree on position, clipping and group
 * settings. A press records its press and drag targets per pointer, and later moves and the
 * release work from that record. Canvases, targets, focus and overlay are held by weak pointers,
 * so each use locks them and checks for destruction first.
 */
#include "platform/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace plat {
namespace {

enum class Want { Press, Drag, Scroll };

// A clip area as two corners. It is empty when x1 <= x0 or y1 <= y0, which the walks test before
// going on.
struct Clip {
  double x0, y0, x1, y1;
  bool Contains(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// Negative widths and heights are put in order first. Areas that do not meet give reversed
// corners, which count as empty: 0..100 with 150..200 becomes x0 = 150, x1 = 100.
Clip Intersect(const std::optional<Clip>& c, Rect r) {
  Clip n{std::min(r.x, r.x + r.width), std::min(r.y, r.y + r.height),
         std::max(r.x, r.x + r.width), std::max(r.y, r.y + r.height)};
  if (c) n = {std::max(n.x0, c->x0), std::max(n.y0, c->y0), std::min(n.x1, c->x1),
              std::min(n.y1, c->y1)};
  return n;
}

bool InRect(Rect r, Vec2 p) {
  return p.x >= std::min(r.x, r.x + r.width) && p.x <= std::max(r.x, r.x + r.width) &&
         p.y >= std::min(r.y, r.y + r.height) && p.y <= std::max(r.y, r.y + r.height);
}

// Visits an interface subtree in drawing order with each element's mapping and rectangle.
// Rectangles are worked out top-down from the parent's (one step per element, not a walk up
// to the canvas for each).
struct Walker {
  // Returns false to skip the subtree.
  std::function<bool(GameObject&, const UiMapping&, Rect, float alpha, bool blocks,
                     const std::optional<Clip>&)> visit;
  // Optional. Called with the narrower clip on entering a mask and with the outer one on leaving
  // it, so a drawing visitor can keep the renderer's clip in step.
  std::function<void(const std::optional<Clip>&)> clipChanged;
  // Children are visited from a copy of the list (a draw may change the tree).
  bool copyChildren = true;

  // `parentLocal`: the direct parent's local rectangle, null when it has no RectTransform.
  void Walk(GameObject& o, const UiMapping* parentMap, RectTransform* parentRt,
            const Rect* parentLocal, float alpha, bool blocks, std::optional<Clip> clip) {
    // An inactive object hides its whole subtree.
    if (!o.activeSelf()) return;
    RectTransform* rt = nullptr;
    bool canvas = false, masked = false;
    // The components are read before the visit, so a CanvasGroup or mask on this object is known
    // in time. Nested group alphas multiply (0.5 inside 0.5 gives 0.25), and once a group stops
    // blocking raycasts, nothing below it can turn that on again.
    for (auto& c : o.components()) {
      Component* comp = c.get();
      if (comp->destroyed()) continue;
      if (!rt) rt = dynamic_cast<RectTransform*>(comp);
      if (auto* g = dynamic_cast<CanvasGroup*>(comp); g && g->enabled()) {
        alpha *= std::clamp(g->alpha, 0.f, 1.f);
        blocks = blocks && g->blocksRaycasts;
      }
      canvas = canvas || dynamic_cast<Canvas*>(comp);
      masked = masked || dynamic_cast<RectMask*>(comp);
    }
    UiMapping map = parentMap ? *parentMap : UiMapping{};
    Rect local;
    if (rt) {
      // The top of a walk, or an element with no RectTransform above it, has nothing to derive
      // from and works out its own mapping.
      if (!parentRt || !parentMap) {
        map = rt->Mapping();
        local = rt->rect();
      } else {
        // Relative sizes need the direct parent's rectangle. A canvas, or a child of an object
        // without one, takes `sizeDelta` as its full size.
        Vec2 size = canvas || !parentLocal ? rt->sizeDelta : rt->SizeIn({parentLocal->width,
                                                                          parentLocal->height});
        // The local origin is the pivot: a pivot of 0.5, 0.5 and a size of 200×100 give {-100,
        // -50, 200, 100}.
        local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
        Vec2 pivot = parentLocal ? rt->PivotIn(*parentLocal) : rt->anchoredPosition;
        Vec3 s = o.transform().localScale();
        map = parentRt->ChildMapping(*parentMap, pivot, {s.x, s.y});
      }
    }
    Rect sr = rt ? map.ToScreen(local) : Rect{};
    // Leaving here is before any clip change, so the calls to `clipChanged` stay paired.
    if (!visit(o, map, sr, alpha, blocks, clip)) return;
    masked = masked && rt;
    std::optional<Clip> inner = clip;
    if (masked) {
      // The mask limits only the children; the object itself was visited with the outer clip.
      inner = Intersect(clip, sr);
      if (clipChanged) clipChanged(inner);
    }
    // An object without a RectTransform passes on its parent's mapping but no rectangle, so its
    // children know where they are but not what to stretch to.
    const UiMapping* childMap = rt ? &map : parentMap;
    RectTransform* childRt = rt ? rt : parentRt;
    const Rect* childLocal = rt ? &local : nullptr;
    if (copyChildren) {
      for (auto& ch : std::vector(o.children()))
        Walk(*ch, childMap, childRt, childLocal, alpha, blocks, inner);
    } else {
      for (auto& ch : o.children()) Walk(*ch, childMap, childRt, childLocal, alpha, blocks, inner);
    }
    // Gives the outer clip back, or none at all, before the next sibling is visited.
    if (masked && clipChanged) clipChanged(clip);
  }
};

}  // namespace

// Drops canvases that are gone, then adds this one. There is no check for duplicates, so register
// a canvas once, or it is listed and drawn twice.
void UiSystem::Register(Canvas* c) {
  std::erase_if(canvases_, [](auto& w) { return w.expired(); });
  canvases_.push_back(c->shared_from_this());
}

// Sizes of zero or less are ignored and the last good size stays.
void UiSystem::SetScreenSize(int w, int h) {
  if (w <= 0 || h <= 0) return;
  w_ = w;
  h_ = h;
  for (Canvas* c : SortedCanvases()) c->Fit(w, h);
}

Rect UiSystem::safeArea() const { return safeSet_ ? safeArea_ : Rect{0, 0, double(w_), double(h_)}; }

// Lists the living canvases from bottom to top. The stable sort keeps registration order among
// equal sort orders. Inactive canvases are included, so callers that draw or hit-test check that
// themselves. The pointers are for immediate use, since nothing here keeps the canvases alive.
std::vector<Canvas*> UiSystem::SortedCanvases() {
  std::vector<Canvas*> out;
  for (auto& w : canvases_)
    if (auto c = w.lock(); c && !c->destroyed())
      out.push_back(static_cast<Canvas*>(c.get()));
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

// Runs the layout controllers from the top down, so a parent has placed its children before they
// arrange their own.
void UiSystem::Layout() {
  for (Canvas* c : SortedCanvases()) {
    if (!c->gameObject().activeInHierarchy()) continue;
    // By index, holding each item: a layout may add or remove children while it runs.
    std::function<void(GameObject&)> run = [&](GameObject& o) {
      if (!o.activeSelf()) return;
      for (size_t i = 0; i < o.components().size(); ++i)
        if (auto* l = dynamic_cast<LayoutController*>(o.components()[i].get())) {
          std::shared_ptr<Component> comp = o.components()[i];
          if (comp->enabled() && !comp->destroyed()) l->ApplyLayout();
        }
      for (size_t i = 0; i < o.children().size(); ++i) {
        std::shared_ptr<GameObject> ch = o.children()[i];
        run(*ch);
      }
    };
    run(c->gameObject());
  }
}

void UiSystem::Draw(Renderer& r, TextRenderer& text) {
  PrepareDraw(r);
  DrawPart(r, text, Part::All);
}

void UiSystem::PrepareDraw(const Renderer& r) {
  if (r.width() != w_ || r.height() != h_) SetScreenSize(r.width(), r.height());
  Layout();
}

// Draws everything, or one side of `split` in drawing order. Below covers what comes before it
// plus its own graphics; Above covers its children, all that follows and the overlay. Both
// together draw each element once. If the walk never reaches the split, because it is inactive or
// faded out, Below draws all the canvases and Above only the overlay.
void UiSystem::DrawPart(Renderer& r, TextRenderer& text, Part part, const GameObject* split) {
  if (!split) part = Part::All;
  bool passed = false;  // the walk has reached the split
  UiDrawContext ctx{r, text};
  Walker w;
  w.visit = [&](GameObject& o, const UiMapping& map, Rect sr, float alpha, bool,
                const std::optional<Clip>& clip) {
    // On a 0 to 255 scale this is about half a step, too faint to show. Group alphas only shrink
    // further down, so the subtree can go too.
    if (alpha <= 0.002f) return false;
    if (clip && (clip->x1 <= clip->x0 || clip->y1 <= clip->y0)) return false;
    const bool atSplit = &o == split;
    if (part == Part::Below && passed) return false;
    // The walk goes on through undrawn elements, so the masks around the split are still applied
    // to what is drawn after it.
    if (part == Part::Above && !passed) {
      passed = atSplit;
      return true;  // nothing drawn yet; the split may lie deeper
    }
    for (size_t i = 0; i < o.components().size(); ++i)
      if (auto* g = dynamic_cast<Graphic*>(o.components()[i].get());
          g && g->enabled() && !g->destroyed()) {
        std::shared_ptr<Component> keep = o.components()[i];  // alive while it draws
        g->Draw(ctx, map, sr, alpha);
      }
    if (part == Part::Below && atSplit) {
      passed = true;
      return false;  // the window on the backdrop is not below it
    }
    return true;
  };
  w.clipChanged = [&](const std::optional<Clip>& clip) {
    if (!clip) {
      r.SetClipRect(nullptr);
      return;
    }
    // Whole pixels, cut towards the inside.
    Rect rc{double(int(clip->x0)), double(int(clip->y0)),
            double(std::max(0, int(clip->x1 - clip->x0))),
            double(std::max(0, int(clip->y1 - clip->y0)))};
    // A reversed clip has become a size of zero: from 150 to 100 gives -50, raised to 0.
    r.SetClipRect(&rc);
  };
  for (Canvas* c : SortedCanvases())
    if (c->gameObject().activeInHierarchy()) w.Walk(c->gameObject(), nullptr, nullptr, nullptr, 1, true, {});
  // The overlay below is drawn without any clip left from the canvases.
  r.SetClipRect(nullptr);
  if (part == Part::Below) return;
  if (auto o = overlay_.lock(); o && !o->destroyed() && o->isActiveAndEnabled())
    if (auto* ov = dynamic_cast<UiOverlay*>(o.get())) ov->DrawOverlay(ctx);
}

// Passing null only clears out the backdrops that are gone.
void UiSystem::AddBackdrop(Graphic* dim) {
  std::erase_if(backdrops_, [](auto& w) { return w.expired(); });
  if (dim) backdrops_.push_back(dim->weak_from_this());
}

// Finds the visible backdrop drawn last, or null. The first pass looks at each one's own colour;
// the walk then adds the alpha of the groups above it, the clips and the drawing order. The result
// can serve as the split of DrawPart.
GameObject* UiSystem::TopBackdrop() {
  // Most frames show none: a look at the few backdrops first, the walk only when one may show.
  std::vector<const Graphic*> shown;
  for (auto& w : backdrops_)
    if (auto c = w.lock(); c && !c->destroyed() && c->isActiveAndEnabled() &&
                           static_cast<Graphic*>(c.get())->color.a > 0.002f)
      shown.push_back(static_cast<Graphic*>(c.get()));
  if (shown.empty()) return nullptr;
  GameObject* top = nullptr;
  Walker w;
  w.copyChildren = false;  // a look changes nothing
  w.visit = [&](GameObject& o, const UiMapping&, Rect, float alpha, bool,
                const std::optional<Clip>& clip) {
    if (alpha <= 0.002f) return false;
    if (clip && (clip->x1 <= clip->x0 || clip->y1 <= clip->y0)) return false;
    for (const Graphic* g : shown)
      if (&g->gameObject() == &o && g->FinalColor(alpha).a > 0.002f) top = &o;
    return true;
  };
  for (Canvas* c : SortedCanvases())
    if (c->gameObject().activeInHierarchy()) w.Walk(c->gameObject(), nullptr, nullptr, nullptr, 1, true, {});
  return top;
}

// Returns the topmost graphic that takes hits at `p`, or null. Alpha is not looked at, so
// invisible elements can serve as hit areas. An element outside its parent's rectangle can still
// be hit, unless a mask cuts it off.
Graphic* UiSystem::Raycast(Vec2 p) {
  Graphic* top = nullptr;
  Walker w;
  w.copyChildren = false;  // a raycast changes nothing
  w.visit = [&](GameObject& o, const UiMapping&, Rect sr, float, bool blocks,
                const std::optional<Clip>& clip) {
    // A child's clip is never larger than this one, so the whole subtree can be skipped.
    if (clip && !clip->Contains(p)) return false;
    if (!blocks) return true;
    for (auto& c : o.components())
      if (auto* g = dynamic_cast<Graphic*>(c.get());
          g && g->raycastTarget && g->enabled() && !g->destroyed() && InRect(sr, p))
        top = g;
    return true;
  };
  auto canvases = SortedCanvases();
  // Later (higher) canvases draw on top: the last hit of the walk wins.
  for (Canvas* c : canvases)
    if (c->gameObject().activeInHierarchy()) w.Walk(c->gameObject(), nullptr, nullptr, nullptr, 1, true, {});
  return top;
}

// Finds the nearest component, from the hit object upwards, that takes presses or drags. It does
// not ask whether that component is interactable: a disabled button still stops the search, so the
// press does not fall through to something behind it.
PointerTarget* UiSystem::Handler(GameObject* from, bool drag, std::weak_ptr<Component>* out) {
  for (GameObject* o = from; o; o = o->parent())
    for (auto& c : o->components()) {
      auto* t = dynamic_cast<PointerTarget*>(c.get());
      if (!t || c->destroyed() || !c->enabled()) continue;
      if (drag ? t->HandlesDrag() : t->HandlesPress()) {
        if (out) *out = c;
        return t;
      }
    }
  return nullptr;
}

// Returns true when the interface used the event. Keys go only to the focused component. Pointer
// and wheel events are offered to the overlay first, and one it accepts goes no further.
bool UiSystem::Dispatch(const InputEvent& e) {
  using T = InputEvent::Type;
  if (e.type == T::KeyDown || e.type == T::TextInput || e.type == T::TextEditing) {
    auto f = focus_.lock();
    auto* kt = f && !f->destroyed() ? dynamic_cast<KeyboardTarget*>(f.get()) : nullptr;
    if (!kt) return false;
    kt->OnKey(e);
    return true;
  }
  // A press or wheel hits what is laid out now; moves and releases reuse the press's targets.
  if (e.type == T::PointerDown || e.type == T::Wheel) Layout();
  if (auto o = overlay_.lock(); o && !o->destroyed() && o->isActiveAndEnabled())
    if (auto* ov = dynamic_cast<UiOverlay*>(o.get()); ov && ov->OverlayPointer(e)) return true;
  switch (e.type) {
    case T::PointerDown: return PointerDown(e);
    case T::PointerMove: return PointerMove(e);
    case T::PointerUp: return PointerUp(e);
    case T::Wheel: return Wheel(e);
    default: return false;
  }
}

bool UiSystem::PointerDown(const InputEvent& e) {
  Pointer& p = pointers_[e.pointerId];
  // Clears what an earlier press with the same id may have left.
  p = Pointer{};
  p.down = true;
  p.pressPos = p.lastPos = e.pos;
  Graphic* hit = Raycast(e.pos);
  std::weak_ptr<Component> press;
  PointerTarget* t = hit ? Handler(&hit->gameObject(), false, &press) : nullptr;
  bool focusable = false;
  if (t && t->IsInteractable()) {
    p.press = press;
    p.clickable = true;
    t->OnPointerDown({e.pointerId, e.pos, e.pos, {}});
    focusable = dynamic_cast<KeyboardTarget*>(t) != nullptr;
  }
  // The drag target is searched for separately and may be another component, such as the scroll
  // view around a pressed button.
  if (hit) Handler(&hit->gameObject(), true, &p.drag);
  // Only pointer 0 moves the focus. Pressing anything that takes no keys, or empty space, removes
  // it.
  if (e.pointerId == 0) SetFocus(focusable ? press : std::weak_ptr<Component>{});
  return hit != nullptr;
}

bool UiSystem::PointerMove(const InputEvent& e) {
  auto it = pointers_.find(e.pointerId);
  if (it == pointers_.end() || !it->second.down) return false;
  Pointer& p = it->second;
  // The step is measured from the previous position, so it has to be taken before `lastPos` is
  // updated.
  PointerEvent pe{e.pointerId, e.pos, p.pressPos, e.pos - p.lastPos};
  p.lastPos = e.pos;
  auto drag = p.drag.lock();
  auto* dt = drag && !drag->destroyed() ? dynamic_cast<PointerTarget*>(drag.get()) : nullptr;
  // The distance counts from where the press began, so many small moves add up to a drag.
  if (!p.dragging && dt && (e.pos - p.pressPos).Length() >= kDragThreshold) {
    // Dropping the target ends the matter for this press; later moves do not ask again.
    if (!dt->IsInteractable()) {
      p.drag.reset();
      return true;
    }
    p.dragging = true;
    // A drag taken by another element (a list behind a button) cancels the press.
    if (auto press = p.press.lock(); press && press != drag) {
      // The pressed control is told of the release so it can leave its pressed state, but it gets
      // no click.
      if (auto* pt = dynamic_cast<PointerTarget*>(press.get())) pt->OnPointerUp(pe);
      p.press.reset();
      p.clickable = false;
    }
    dt->OnBeginDrag(pe);
  }
  // The move that starts a drag also delivers its first OnDrag.
  if (p.dragging && dt) dt->OnDrag(pe);
  return p.press.lock() || p.dragging;
}

bool UiSystem::PointerUp(const InputEvent& e) {
  // Records the next frame number: a release during frame 41 is reported by
  // PrimaryReleasedThisFrame in frame 42. It comes before the lookup, so releases that began
  // outside the interface count as well.
  if (e.pointerId == 0) releaseFrame_ = Time::frameCount() + 1;
  auto it = pointers_.find(e.pointerId);
  if (it == pointers_.end()) return false;
  // The state is copied and erased before any handler runs. The pointer already counts as up for
  // them, and a handler that leads to OnSceneEnd cannot pull the record away from under this
  // method.
  Pointer p = it->second;
  pointers_.erase(it);
  PointerEvent pe{e.pointerId, e.pos, p.pressPos, e.pos - p.lastPos};
  bool used = false;
  if (auto press = p.press.lock(); press && !press->destroyed()) {
    auto* pt = dynamic_cast<PointerTarget*>(press.get());
    pt->OnPointerUp(pe);
    used = true;
    if (p.clickable) {
      // A click needs the release over the same control it started on.
      Graphic* hit = Raycast(e.pos);
      std::weak_ptr<Component> again;
      // Compares the controls, not the graphics: pressing a button's label and releasing on its
      // face is still a click.
      if (hit && Handler(&hit->gameObject(), false, &again) && again.lock() == press)
        pt->OnPointerClick(pe);
    }
  }
  if (auto drag = p.drag.lock(); p.dragging && drag && !drag->destroyed()) {
    dynamic_cast<PointerTarget*>(drag.get())->OnEndDrag(pe);
    used = true;
  }
  return used;
}

bool UiSystem::Wheel(const InputEvent& e) {
  Graphic* hit = Raycast(e.pos);
  for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<PointerTarget*>(c.get());
          t && t->HandlesScroll() && !c->destroyed()) {
        // A target that is not interactable uses up the wheel without scrolling, so an outer
        // scroll view does not move instead.
        if (t->IsInteractable()) t->OnScroll(e.delta);
        return true;
      }
  return hit != nullptr;
}

bool UiSystem::PrimaryReleasedThisFrame() const { return Time::frameCount() == releaseFrame_; }

bool UiSystem::PrimaryPressed() const {
  auto it = pointers_.find(0);
  return it != pointers_.end() && it->second.down;
}

std::optional<Vec2> UiSystem::PointerPosition(int pointerId) const {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end() || !it->second.down) return std::nullopt;
  return it->second.lastPos;
}

// Moves the focus, first telling the old target and then the new one. `focus_` changes before
// either call, so a handler that asks for the focus sees the new state. Setting the same target
// again does nothing.
void UiSystem::SetFocus(std::weak_ptr<Component> target) {
  auto old = focus_.lock();
  auto next = target.lock();
  if (old == next) return;
  focus_ = target;
  if (old && !old->destroyed())
    if (auto* kt = dynamic_cast<KeyboardTarget*>(old.get())) kt->OnFocus(false);
  if (next)
    if (auto* kt = dynamic_cast<KeyboardTarget*>(next.get())) kt->OnFocus(true);
  // The platform's text input (and its IME) runs only while a text field has the focus.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (next)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
}

Component* UiSystem::focus() const {
  auto f = focus_.lock();
  return f && !f->destroyed() ? f.get() : nullptr;
}

// Clears the overlay only if `c` still holds that place, so a late call from an earlier overlay
// leaves its successor alone.
void UiSystem::ClearOverlay(const Component* c) {
  if (overlay_.lock().get() == c) overlay_.reset();
}

// Forgets everything tied to the scene without calling release, drag-end or focus handlers. The
// screen size and safe area stay.
void UiSystem::OnSceneEnd() {
  pointers_.clear();
  canvases_.clear();
  backdrops_.clear();
  focus_.reset();
  overlay_.reset();
}

}  // namespace plat
