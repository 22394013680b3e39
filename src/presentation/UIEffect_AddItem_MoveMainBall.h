#pragma once
// Pop-up for added items (MoveMainBall): the energy pop-up with its own picture.
#include "presentation/UIEffect_UsePhy.h"

/// The same animation as UIEffect_UsePhy; its creator parents it to the UI root before Init.
class UIEffect_AddItem_MoveMainBall : public UIEffect_UsePhy {};
