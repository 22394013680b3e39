#pragma once
// The gold reward pop-up: a coin and a counting glyph number.
#include <cstdint>
#include <memory>

#include "platform/core/Routine.h"
#include "presentation/UIEffectCtlBase.h"

namespace plat {
class CanvasGroup;
}  // namespace plat
class UIText;

/// Pops in, counts from 0 up to the gold won (with "x<rate>" when the rate is 2 or more),
/// rises, fades out and ends. It never calls back.
class UIEffect_GoldPrompt : public UIEffectCtlBase {
 public:
  std::weak_ptr<plat::CanvasGroup> cg;
  std::weak_ptr<UIText> uiText;

  /// Plays SE.getcoin and starts the count-up of `gold` at `rate`.
  void Play(int64_t gold, int rate);
  /// The text shown for a counted amount: the compact gold text, then "x" and the rate.
  static std::string Label(int64_t amount, int rate);
  void Update() override {}

 private:
  plat::Routine Run(int64_t gold, int rate);
  double counted_ = 0;
};
