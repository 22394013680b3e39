#pragma once
// A light flash where the cue-ball guard was touched.
#include "presentation/UIEffectCtlBase.h"

/// When it first runs it grows to 1.8 times its size while its image fades out over 0.8 s,
/// then destroys itself. It never calls back.
class UIEffect_MainBallProtectLight : public UIEffectCtlBase {
 public:
  void Start() override;
  void Update() override {}
};
