#pragma once
// A choice list: shows the chosen option; a click opens the list of options below it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace plat {

class Text;

/// `captionText` shows the chosen option. While open, the list is drawn above every canvas
/// and takes the pointer: a press on an option chooses it, a press anywhere else closes it.
class Dropdown : public Selectable, public UiOverlay {
 public:
  std::vector<std::string> options;
  std::weak_ptr<Text> captionText;
  double itemHeight = 80;  ///< UI units
  Color listColor = Color::Bytes(18, 32, 52);
  Color itemTextColor = Color::Bytes(240, 228, 200);
  Color highlightColor = Color::Bytes(212, 170, 80, 90);
  std::vector<std::function<void(int)>> onValueChanged;

  int value() const { return value_; }
  /// Chooses option `v` (clamped to the options); listeners run when it changed.
  void SetValue(int v, bool notify = true);
  bool expanded() const { return expanded_; }
  void Show();
  void Hide();

  void OnPointerClick(const PointerEvent&) override;
  void DrawOverlay(UiDrawContext& ctx) override;
  bool OverlayPointer(const InputEvent& e) override;
  void OnDisable() override;
  void Awake() override { SetValue(value_, false); }

 private:
  /// Screen rectangle of option `i` of the open list.
  Rect ItemRect(int i) const;
  int value_ = 0;
  bool expanded_ = false;
};

}  // namespace plat
