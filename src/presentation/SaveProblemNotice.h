#pragma once
// Tells the player once when progress cannot be saved, and retries saving meanwhile.
#include "platform/core/Component.h"
#include "platform/store/PrefStore.h"

/// Sits beside the toast maker. Each frame it asks the program's preference store for a cause
/// of failed saves not told yet and shows its toast (one text per cause); while saves fail it
/// retries every `retrySeconds` of real time, so progress is written once the cause is gone.
class SaveProblemNotice : public plat::Component {
 public:
  /// Seconds between retries while saves fail.
  double retrySeconds = 5;

  /// The toast text of a cause (language table ids 20102-20105); 0 for None.
  static int TextId(plat::PrefStore::SaveProblem problem);

  void Update() override;

 private:
  double sinceRetry_ = 0;
};
