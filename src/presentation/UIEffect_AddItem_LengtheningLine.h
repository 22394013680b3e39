#pragma once
// Pop-up for added items (LengtheningLine): the energy pop-up with its own picture.
#include "presentation/UIEffect_UsePhy.h"

/// The same animation as UIEffect_UsePhy; its creator parents it to the UI root before Init.
class UIEffect_AddItem_LengtheningLine : public UIEffect_UsePhy {};
