#pragma once
// Draws a text input's caret, selection and composition underline over its text.
#include <memory>

#include "platform/ui/Graphic.h"

namespace plat {

class InputField;

/// Added by an InputField to its text element; draws nothing unless the field is focused.
class InputFieldCaret : public Graphic {
 public:
  std::weak_ptr<InputField> field;
  InputFieldCaret() { raycastTarget = false; }
  void Draw(UiDrawContext& ctx, const UiMapping& map, Rect screenRect, float alpha) override;
};

}  // namespace plat
