#pragma once
// Interface effect "ComboShow": the base frame animation.
#include "presentation/UIEffectCtlBase.h"

/// Plays its frames once, then calls back and ends.
class UIEffect_ComboShow : public UIEffectCtlBase {};
