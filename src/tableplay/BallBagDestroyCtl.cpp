/*
 * Sorts what hits the bottom of a pocket tube by its tag. Objects without the cue ball's tag are
 * handed to the scene for destruction, while the cue ball is kept, flagged and deactivated so that
 * it can return.
 */
#include "tableplay/BallBagDestroyCtl.h"

#include "foundation/TagMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Log.h"
#include "tableplay/MainBallCtl.h"

void BallBagDestroyCtl::OnCollisionEnter(const plat::Collision& collision) {
  plat::GameObject* other = collision.other;
  // A ball already due for destruction can still report a contact, so it is not handled twice.
  if (!other || other->destroying()) return;
  if (collision.otherTag != TagMgr::MainBall) {
    scene().Destroy(other);
    return;
  }
  // The cue ball waits, asleep and hidden, until the shot's referee puts it back.
  if (auto* main = other->GetComponent<MainBallCtl>()) {
    main->IsIntoBag = true;
    main->IsMove = false;
  }
  if (auto* body = other->GetComponent<plat::Rigidbody>()) body->Sleep();
  other->SetActive(false);
  plat::Log::Info("主球进袋");
}
