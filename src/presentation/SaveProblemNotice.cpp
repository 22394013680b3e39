/*
 * Polls the store each frame, retrying on a timer while a save problem stands and turning a newly
 * reported one into a toast.
 */
#include "presentation/SaveProblemNotice.h"

#include "platform/core/Time.h"
#include "presentation/Prompt.h"

int SaveProblemNotice::TextId(plat::PrefStore::SaveProblem problem) {
  using P = plat::PrefStore::SaveProblem;
  switch (problem) {
    case P::NoFolder: return 20102;
    case P::ReadOnly: return 20103;
    case P::DiskFull: return 20104;
    case P::Other: return 20105;
    // Zero doubles as "no toast": Update shows nothing for it.
    default: return 0;
  }
}

void SaveProblemNotice::Update() {
  plat::PrefStore& store = plat::PrefStore::Main();
  if (store.LastProblem() == plat::PrefStore::SaveProblem::None) {
    // Makes the next problem wait a full `retrySeconds` before its first retry.
    sinceRetry_ = 0;
    return;
  }
  // Real time: a paused replay (time scale 0) must not stop the retries.
  sinceRetry_ += plat::Time::unscaledDeltaTime();
  if (sinceRetry_ >= retrySeconds) {
    sinceRetry_ = 0;
    store.RetryPending();
  }
  if (int id = TextId(store.TakeNewProblem()))
    if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(id);
}
