#pragma once
// Interface effect "ClickBall": the base frame animation.
#include "presentation/UIEffectCtlBase.h"

/// Plays its frames once, then calls back and ends.
class UIEffect_ClickBall : public UIEffectCtlBase {};
