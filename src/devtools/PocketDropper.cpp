/*
 * Takes a ball out of play on its first contact with a trigger whose object carries a BallBagCtl;
 * the pocketed flag makes later contacts do nothing.
 */
#include "devtools/PocketDropper.h"

#include "foundation/LayerMgr.h"
#include "platform/core/Collision.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "tableplay/BallBagCtl.h"

void PocketDropper::OnTriggerEnter(const plat::Collision& c) {
  auto* bag = c.other ? c.other->GetComponent<BallBagCtl>() : nullptr;
  if (!bag || pocketed) return;
  pocketed = true;
  auto* rb = gameObject().GetComponent<plat::Rigidbody>();
  // Read before the move and the layer change, then set again last.
  plat::Vec3 v = rb->velocity();
  rb->SetPosition(bag->GetIntoPoint());
  gameObject().SetLayer(LayerMgr::Tube);
  rb->SetConstraints(plat::RigidbodyConstraints::None);
  rb->SetVelocity(v);
}
