#pragma once
// Interface effect "ComboInterrupt": the base frame animation.
#include "presentation/UIEffectCtlBase.h"

/// Plays its frames once, then calls back and ends.
class UIEffect_ComboInterrupt : public UIEffectCtlBase {};
