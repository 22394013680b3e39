/*
 * Passes each static call to the matching function in one shared Hooks object, testing first that
 * it is set, because calling an empty std::function throws. Without a hook, callbacks run at once,
 * questions answer false, screens and reports are logged, and the rest stay silent.
 */
#include "tableplay/PlayHooks.h"

#include "platform/store/Log.h"

namespace {
// Built on first use, so hooks can be installed even during static initialisation.
PlayHooks::Hooks& Store() {
  static PlayHooks::Hooks hooks;
  return hooks;
}
}  // namespace

void PlayHooks::Set(Hooks hooks) { Store() = std::move(hooks); }

PlayHooks::Hooks& PlayHooks::Get() { return Store(); }

void PlayHooks::PlaySE(const std::string& name) {
  if (Store().playSE) Store().playSE(name);
}

void PlayHooks::PlayBGM(const std::string& name) {
  if (Store().playBGM) Store().playBGM(name);
}

void PlayHooks::Particle(const std::string& name, plat::Vec3 pos) {
  if (Store().particle) Store().particle(name, pos);
}

void PlayHooks::UIText(const std::string& text, plat::Vec3 pos) {
  if (Store().uiText) Store().uiText(text, pos);
}

void PlayHooks::UIEffect(const std::string& name, std::function<void()> done) {
  if (Store().uiEffect) {
    Store().uiEffect(name, std::move(done));
    return;
  }
  // The caller's next step hangs on `done`, so it must run here when no hook took it over.
  if (done) done();
}

void PlayHooks::Screen(const std::string& name) {
  if (Store().screen) {
    Store().screen(name);
    return;
  }
  plat::Log::Info("screen not built: " + name);
}

void PlayHooks::LeaveTutorial(std::function<void()> hidden) {
  if (Store().leaveTutorial) {
    Store().leaveTutorial(std::move(hidden));
    return;
  }
  if (hidden) hidden();
}

bool PlayHooks::IntoCheckpoint(int id, int checkpointType) {
  // False covers both an empty hook and one that declined the request.
  return Store().intoCheckpoint && Store().intoCheckpoint(id, checkpointType);
}

bool PlayHooks::TopWindowOpen() { return Store().topWindowOpen && Store().topWindowOpen(); }

void PlayHooks::Report(const std::string& name, const std::string& key, const std::string& value) {
  if (Store().report) {
    Store().report(name, key, value);
    return;
  }
  plat::Log::Info("app event (reporting not built): " + name + " " + key + "=" + value);
}
