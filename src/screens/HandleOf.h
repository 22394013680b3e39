#pragma once
// Weak handles of scene components and objects, for fields that are kept across frames.
#include <memory>

#include "platform/core/GameObject.h"

/// The component's handle as its own type; empty for nullptr.
template <class T>
std::weak_ptr<T> HandleOf(T* c) {
  if (!c) return {};
  return std::static_pointer_cast<T>(c->shared_from_this());
}

/// An object's handle; empty for nullptr.
inline std::weak_ptr<plat::GameObject> HandleOf(plat::GameObject* o) {
  return o ? o->handle() : std::weak_ptr<plat::GameObject>{};
}

/// A callback (a button's, a toggle's, a finished fade's) that calls `method` of the component
/// `self` holds, with the callback's arguments; once the component is gone it does nothing.
template <class T, class C, class R, class... Args>
auto IfAlive(std::weak_ptr<T> self, R (C::*method)(Args...)) {
  return [self = std::move(self), method](Args... args) {
    if (auto s = self.lock()) (s.get()->*method)(args...);
  };
}
