#pragma once
// One toast: a short message that pops in, rises and fades away by itself.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace plat {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace plat

/// Bounces in (0.5 s) while fading in (0.3 s); 1 s after it appeared it rises to y 100 while
/// fading out (0.5 s) and is destroyed: 1.5 seconds in all.
class PromptSlot : public plat::Component {
 public:
  std::weak_ptr<plat::Text> text_info;
  std::weak_ptr<plat::RectTransform> rect;
  std::weak_ptr<plat::CanvasGroup> cg;

  /// Sets the text and starts the toast.
  void Init(const std::string& content);

 private:
  plat::Routine Run();
};
