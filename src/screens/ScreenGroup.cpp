/*
 * Resolves a screen's CanvasGroup through the caller's weak handle, which it refreshes when the
 * group is gone or destroyed.
 */
#include "screens/ScreenGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

plat::CanvasGroup& ScreenGroup(plat::Component& screen, std::weak_ptr<plat::CanvasGroup>& cg) {
  // A destroyed group can still lock, so both are tested.
  if (auto g = cg.lock(); g && !g->destroyed()) return *g;
  plat::GameObject& o = screen.gameObject();
  cg = o.GetComponentHandle<plat::CanvasGroup>();
  if (auto g = cg.lock()) return *g;
  o.AddComponent<plat::CanvasGroup>();
  cg = o.GetComponentHandle<plat::CanvasGroup>();
  return *cg.lock();
}
