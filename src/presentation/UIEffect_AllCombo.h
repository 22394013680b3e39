#pragma once
// The banner of a level won with every shot legal.
#include <memory>

#include "platform/core/Routine.h"
#include "presentation/UIEffectCtlBase.h"

namespace plat {
class GameObject;
class RectTransform;
}  // namespace plat

/// When it first runs it plays SE.allcombo, calls back after 3 s and ends 1.5 s later. Every
/// frame it keeps its table-side sparkles (`pos_lizi`) under the screen anchor `pos_ball`,
/// shifted by +1 along world x. No frame animation.
class UIEffect_AllCombo : public UIEffectCtlBase {
 public:
  std::weak_ptr<plat::RectTransform> pos_ball;
  std::weak_ptr<plat::GameObject> pos_lizi;

  void Start() override;
  void Update() override;

 private:
  plat::Routine Play();
};
