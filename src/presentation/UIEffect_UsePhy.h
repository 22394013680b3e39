#pragma once
// The energy pop-up: an icon and "+n" / "-n" that pop in, rise and fade.
#include <memory>

#include "platform/core/Routine.h"
#include "presentation/UIEffectCtlBase.h"

namespace plat {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace plat

/// Plays SE.circle_pop_up, shows the count ("+3", "-1", "0"), pops in, rises to y 100 over
/// 2 s, fades out from 1 s on and ends after 2 s. It never calls back.
class UIEffect_UsePhy : public UIEffectCtlBase {
 public:
  std::weak_ptr<plat::CanvasGroup> cg;
  std::weak_ptr<plat::RectTransform> rect;
  std::weak_ptr<plat::Text> text_count;

  void Init(int count);
  using UIEffectCtlBase::Init;
  /// The text for a count: "+" before a positive number.
  static std::string CountText(int count);
  void Update() override {}

 private:
  plat::Routine Run();
};
