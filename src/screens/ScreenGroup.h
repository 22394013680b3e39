#pragma once
// Finds or adds the group-opacity control of a screen.
#include <memory>

namespace plat {
class CanvasGroup;
class Component;
}  // namespace plat

/// The screen's `cg`: the one set, else the object's own, else a new one (remembered).
plat::CanvasGroup& ScreenGroup(plat::Component& screen, std::weak_ptr<plat::CanvasGroup>& cg);
