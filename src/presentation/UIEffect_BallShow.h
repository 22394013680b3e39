#pragma once
// Interface effect "BallShow": the base frame animation.
#include "presentation/UIEffectCtlBase.h"

/// Plays its frames once, then calls back and ends.
class UIEffect_BallShow : public UIEffectCtlBase {};
