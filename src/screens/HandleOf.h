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
