#pragma once
// The interface of one scene: its canvases, pointer and key routing, layout and drawing.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/SceneSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/InputEvent.h"
#include "platform/ui/PointerTarget.h"

namespace plat {

class Canvas;
class Component;
class GameObject;
class Graphic;
class Renderer;
class Scene;
class TextRenderer;
struct UiDrawContext;

/// Receives keys and text while it has the keyboard focus (text inputs).
class KeyboardTarget {
 public:
  virtual ~KeyboardTarget() = default;
  virtual void OnFocus(bool focused) {}
  virtual void OnKey(const InputEvent& e) {}
};

/// Drawn above every canvas and offered each pointer event first (an open choice list).
class UiOverlay {
 public:
  virtual ~UiOverlay() = default;
  virtual void DrawOverlay(UiDrawContext& ctx) = 0;
  /// True when the overlay consumed the event.
  virtual bool OverlayPointer(const InputEvent& e) = 0;
};

/// Arranges children before each layout pass (layout groups, safe areas).
class LayoutController {
 public:
  virtual ~LayoutController() = default;
  virtual void ApplyLayout() = 0;
};

/// Per-scene interface service. The program forwards input with Dispatch and draws with Draw
/// after the scene; canvases register themselves. A pointer goes to the top-most graphic that
/// catches it (highest canvas first, later siblings above earlier ones), then up to the nearest
/// handler: a handler that is not interactable swallows the event, so nothing beneath reacts.
class UiSystem : public SceneSystem {
 public:
  /// Pixels a pointer must travel before a press becomes a drag.
  static constexpr double kDragThreshold = 10;

  explicit UiSystem(Scene& scene) : scene_(scene) {}

  void Register(Canvas* c);
  /// Screen size in pixels (the renderer's output); screen-space canvases follow it.
  void SetScreenSize(int w, int h);
  Vec2 screenSize() const { return {double(w_), double(h_)}; }
  /// Part of the screen free of notches and rounded corners (pixels); default: all of it.
  void SetSafeArea(Rect r) { safeArea_ = r; safeSet_ = true; }
  Rect safeArea() const;
  /// Camera that world-space canvases are seen through.
  void SetWorldCamera(const Camera& cam) { camera_ = cam; }
  const Camera& worldCamera() const { return camera_; }

  /// Routes one input event. Returns true when the interface used it (a pointer over a
  /// graphic, a key for the focused input), so the game can ignore it.
  bool Dispatch(const InputEvent& e);
  /// Runs layout, then draws every canvas in order and the overlay on top.
  void Draw(Renderer& r, TextRenderer& text);
  /// Which part of the interface DrawPart draws, split at a backdrop: everything drawn before
  /// it and the backdrop itself, or what is drawn after (the window on it and all above).
  enum class Part { All, Below, Above };
  /// Follows the screen size and runs layout: what Draw does before drawing.
  void PrepareDraw(const Renderer& r);
  /// Draws `part` of the interface as it is laid out now; `split` is the backdrop's object.
  void DrawPart(Renderer& r, TextRenderer& text, Part part, const GameObject* split = nullptr);
  /// Marks `dim` as a window's backdrop: a translucent fill over the whole screen under it.
  void AddBackdrop(Graphic* dim);
  /// The backdrop drawn last that shows now (active, enabled, visible through its groups), or
  /// nullptr.
  GameObject* TopBackdrop();
  /// Layout controllers of every canvas (also run by Draw and Dispatch).
  void Layout();
  /// The top-most graphic catching the pointer at `screen`, or nullptr.
  Graphic* Raycast(Vec2 screen);

  /// True during the frame after the primary pointer was released (Update of that frame).
  bool PrimaryReleasedThisFrame() const;
  bool PrimaryPressed() const;
  /// Where a held pointer is now (its latest position), or nothing while it is up.
  std::optional<Vec2> PointerPosition(int pointerId = 0) const;

  void SetFocus(std::weak_ptr<Component> target);
  Component* focus() const;
  void SetOverlay(std::weak_ptr<Component> overlay) { overlay_ = std::move(overlay); }
  void ClearOverlay(const Component* c);

  void OnSceneEnd() override;

 private:
  struct Pointer {
    std::weak_ptr<Component> press, drag;
    Vec2 pressPos, lastPos;
    bool down = false, dragging = false, clickable = false;
  };
  std::vector<Canvas*> SortedCanvases();
  PointerTarget* Handler(GameObject* from, bool drag, std::weak_ptr<Component>* out);
  bool PointerDown(const InputEvent& e);
  bool PointerMove(const InputEvent& e);
  bool PointerUp(const InputEvent& e);
  bool Wheel(const InputEvent& e);

  Scene& scene_;
  std::vector<std::weak_ptr<Component>> canvases_;
  std::vector<std::weak_ptr<Component>> backdrops_;
  int w_ = 1080, h_ = 1920;
  Rect safeArea_;
  bool safeSet_ = false;
  Camera camera_;
  std::map<int, Pointer> pointers_;
  std::weak_ptr<Component> focus_, overlay_;
  int64_t releaseFrame_ = -1;
};

}  // namespace plat
