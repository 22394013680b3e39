#pragma once
// A one-line text input: typing (with IME composition), caret, selection, content types.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace plat {

class Text;

/// Edits `text` while focused (a press on it takes the keyboard focus; a press elsewhere
/// drops it). Text arrives as UTF-8 (accents and Chinese through the platform's IME; the
/// composition shows underlined at the caret until committed). The content type filters
/// what may be typed; Password shows '*'. `characterLimit` counts characters (0: none).
class InputField : public Selectable, public KeyboardTarget {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

  std::weak_ptr<Text> textComponent;
  std::weak_ptr<Graphic> placeholder;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;
  Color caretColor{1, 0.85f, 0.4f, 1};
  Color selectionColor{1, 0.8f, 0.3f, 0.35f};
  std::vector<std::function<void(const std::string&)>> onValueChanged, onEndEdit;

  const std::string& text() const { return text_; }
  /// Replaces the text (filtered and cut to the limit); caret at the end.
  void SetText(const std::string& t, bool notify = true);
  bool focused() const { return focused_; }
  /// Caret and selection anchor as byte offsets into text().
  size_t caret() const { return caret_; }
  size_t selectionAnchor() const { return anchor_; }
  void SetSelection(size_t anchor, size_t caret);
  const std::string& composition() const { return composition_; }
  /// What the text element shows: the text (masked for passwords) with the composition.
  std::string DisplayText() const;
  /// Byte offset of the caret in DisplayText(), and the selection there.
  size_t DisplayCaret() const;

  void OnPointerDown(const PointerEvent& e) override;
  void OnFocus(bool focused) override;
  void OnKey(const InputEvent& e) override;
  void Awake() override;
  void LateUpdate() override { UpdateDisplay(); }

 private:
  bool Accepts(const std::string& current, size_t at, const std::string& piece) const;
  void Insert(const std::string& s);
  bool DeleteSelection();
  void Changed();
  void UpdateDisplay();
  std::string text_, composition_;
  size_t caret_ = 0, anchor_ = 0;
  bool focused_ = false;
};

}  // namespace plat
