/*
 * Edits a line of UTF-8 text held with a caret and an anchor, both byte offsets; the selection
 * lies between them and is empty when they are equal. Keys and committed text arrive through OnKey
 * while the field has focus, and inserted text is filtered by Accepts one character at a time.
 * Edits end in Changed, which refreshes the display before calling listeners. IME composition is
 * kept apart from the text and only merged in for display.
 */
#include "platform/ui/InputField.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/InputFieldCaret.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace plat {

void InputField::Awake() {
  // The caret component is added only if missing, so a second Awake does not stack another one.
  if (auto t = textComponent.lock(); t && !t->gameObject().GetComponent<InputFieldCaret>())
    t->gameObject().AddComponent<InputFieldCaret>()->field =
        std::static_pointer_cast<InputField>(shared_from_this());
  UpdateDisplay();
}

// Tests whether the piece may stand at byte offset `at` of `current`. Both callers pass one
// character at a time, so a rejected character is dropped without losing the rest.
bool InputField::Accepts(const std::string& current, size_t at, const std::string& piece) const {
  for (size_t i = 0; i < piece.size(); ++i) {
    // Unsigned because the ctype functions are undefined for negative values, which bytes of
    // multi-byte characters would give where char is signed.
    unsigned char c = piece[i];
    if (c < 0x20 || c == 0x7F) return false;  // control characters never enter a field
    switch (contentType) {
      case ContentType::IntegerNumber:
        // A minus is accepted only as the very first byte and only once: "-5" passes, "5-" does
        // not.
        if (!(std::isdigit(c) || (c == '-' && at + i == 0 && current.find('-') == std::string::npos)))
          return false;
        break;
      case ContentType::DecimalNumber:
        if (std::isdigit(c)) break;
        if (c == '-' && at + i == 0 && current.find('-') == std::string::npos) break;
        if (c == '.' && current.find('.') == std::string::npos &&
            piece.find('.') == i)
          break;
        return false;
      case ContentType::Alphanumeric:
        if (!std::isalnum(c)) return false;
        break;
      default: break;
    }
  }
  return true;
}

// Filters as it copies: "1a2" in an integer field becomes "12". The limit counts characters, not
// bytes, and the caret ends up after the text with nothing selected.
void InputField::SetText(const std::string& t, bool notify) {
  std::string kept;
  for (size_t i = 0; i < t.size();) {
    size_t n = Utf8::Next(t, i);
    std::string ch = t.substr(i, n - i);
    if (characterLimit > 0 && int(Utf8::Length(kept)) >= characterLimit) break;
    if (Accepts(kept, kept.size(), ch)) kept += ch;
    i = n;
  }
  bool changed = kept != text_;
  text_ = kept;
  caret_ = anchor_ = text_.size();
  UpdateDisplay();
  if (changed && notify) Changed();
}

// Snapped to character boundaries, since an offset inside a multi-byte character would let an edit
// split it.
void InputField::SetSelection(size_t anchor, size_t caret) {
  anchor_ = Utf8::Snap(text_, anchor);
  caret_ = Utf8::Snap(text_, caret);
}

std::string InputField::DisplayText() const {
  std::string shown =
      contentType == ContentType::Password ? std::string(Utf8::Length(text_), '*') : text_;
  if (!composition_.empty()) shown.insert(std::min(DisplayCaret(), shown.size()), composition_);
  return shown;
}

size_t InputField::DisplayCaret() const {
  // A password shows one star per character, so the caret is counted in characters: after "é1" the
  // byte offset is 3 but the shown one is 2.
  return contentType == ContentType::Password ? Utf8::Length(text_.substr(0, caret_)) : caret_;
}

bool InputField::DeleteSelection() {
  if (anchor_ == caret_) return false;
  size_t a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
  text_.erase(a, b - a);
  caret_ = anchor_ = a;
  return true;
}

// Checks the new text against what would remain once the selection is gone, so replaced characters
// free up room: with limit 5 and "345" selected in "12345", "678" fits whole.
void InputField::Insert(const std::string& s) {
  std::string rest = text_;
  size_t a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
  rest.erase(a, b - a);
  std::string piece;
  for (size_t i = 0; i < s.size();) {
    size_t n = Utf8::Next(s, i);
    std::string ch = s.substr(i, n - i);
    if (characterLimit > 0 && int(Utf8::Length(rest) + Utf8::Length(piece)) >= characterLimit)
      break;
    std::string probe = rest;
    probe.insert(a, piece);
    if (Accepts(probe, a + piece.size(), ch)) piece += ch;
    i = n;
  }
  // Nothing acceptable means nothing happens, and the selection survives.
  if (piece.empty()) return;
  // Leaves the caret at the start of the old selection, the position the piece was checked for.
  DeleteSelection();
  text_.insert(caret_, piece);
  caret_ = anchor_ = caret_ + piece.size();
  Changed();
}

void InputField::Changed() {
  UpdateDisplay();
  auto listeners = onValueChanged;
  for (auto& fn : listeners)
    if (fn) fn(text_);
}

void InputField::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  caret_ = anchor_ = text_.size();
}

void InputField::OnFocus(bool on) {
  // Repeated calls with the same state are ignored, so onEndEdit runs once per loss of focus.
  if (focused_ == on) return;
  focused_ = on;
  composition_.clear();
  if (!on) {
    anchor_ = caret_;
    auto listeners = onEndEdit;
    for (auto& fn : listeners)
      if (fn) fn(text_);
  }
  UpdateDisplay();
}

void InputField::OnKey(const InputEvent& e) {
  using K = InputEvent::Key;
  if (!focused_ || !IsInteractable()) return;
  if (e.type == InputEvent::Type::TextInput) {
    composition_.clear();
    Insert(e.text);
    // Insert may return without refreshing, and the cleared composition would then stay on screen.
    UpdateDisplay();
    return;
  }
  if (e.type == InputEvent::Type::TextEditing) {
    composition_ = e.text;
    UpdateDisplay();
    return;
  }
  if (!composition_.empty()) return;  // the IME owns the keys while it composes
  auto move = [&](size_t to) {
    // With shift the anchor stays put and the selection grows or shrinks; otherwise it collapses
    // to the caret.
    caret_ = to;
    if (!e.shift) anchor_ = caret_;
  };
  switch (e.key) {
    case K::Backspace:
      if (!DeleteSelection()) {
        size_t p = Utf8::Prev(text_, caret_);
        text_.erase(p, caret_ - p);
        caret_ = anchor_ = p;
      }
      Changed();
      break;
    case K::Delete:
      if (!DeleteSelection()) text_.erase(caret_, Utf8::Next(text_, caret_) - caret_);
      Changed();
      break;
    case K::Left:
      // A plain arrow with a selection goes to the selection's edge instead of one character
      // further.
      if (anchor_ != caret_ && !e.shift) move(std::min(anchor_, caret_));
      else move(Utf8::Prev(text_, caret_));
      break;
    case K::Right:
      if (anchor_ != caret_ && !e.shift) move(std::max(anchor_, caret_));
      else move(Utf8::Next(text_, caret_));
      break;
    case K::Home: move(0); break;
    case K::End: move(text_.size()); break;
    case K::A:
      if (e.ctrl) SetSelection(0, text_.size());
      break;
    case K::C:
    case K::X:
      // Password text is never put on the clipboard, and cutting it does nothing.
      if (e.ctrl && anchor_ != caret_ && contentType != ContentType::Password) {
        size_t a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text_.substr(a, b - a).c_str());
        if (e.key == K::X && DeleteSelection()) Changed();
      }
      break;
    case K::V:
      if (e.ctrl && SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        char* clip = SDL_GetClipboardText();
        std::string s = clip ? clip : "";
        // SDL hands over its own allocation, so it is copied into a string first and then freed.
        SDL_free(clip);
        Insert(s);
      }
      break;
    case K::Enter:
    // Both keys only give up the focus; Escape does not bring back the earlier text.
    case K::Escape: scene().System<UiSystem>().SetFocus({}); break;
    default: break;
  }
  UpdateDisplay();
}

void InputField::UpdateDisplay() {
  if (auto t = textComponent.lock()) t->text = DisplayText();
  // The placeholder also hides during composition, when the text itself may still be empty.
  if (auto p = placeholder.lock()) p->SetEnabled(text_.empty() && composition_.empty());
}

}  // namespace plat
