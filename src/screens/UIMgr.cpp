/*
 * Tracks which windows are open, supplies shared icons and blocks input during a shot. Awake
 * subscribes to three game events: Pow shows the lock mask, and either AreaPlayEnd or
 * ClearCheckpoint hides it. Windows enter and leave the open list through AddOpenWindow and
 * RemoveOpenWindow, and GetTopWindow reads its end.
 */
#include "screens/UIMgr.h"

#include <algorithm>

#include "platform/core/SceneCached.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiArt.h"
#include "presentation/BallArt.h"
#include "screens/LockMaskWindow.h"

UIMgr* UIMgr::Instance() {
  static plat::SceneCached<UIMgr> cache("Canvas");
  return cache.Get();
}

void UIMgr::Awake() {
  EventMgr::Add(GameEvent::Pow, this, &UIMgr::Event_Pow);
  EventMgr::Add(GameEvent::AreaPlayEnd, this, &UIMgr::Event_AreaPlayEnd);
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &UIMgr::Event_ClearCheckpoint);
}

WindowBase* UIMgr::GetTopWindow() {
  // Dead entries go first, so back() below is a live window. An object marked destroyed can still
  // be locked while someone owns it, hence the second test.
  std::erase_if(openWindowList, [](auto& w) { auto s = w.lock(); return !s || s->destroyed(); });
  return openWindowList.empty() ? nullptr : openWindowList.back().lock().get();
}

double UIMgr::GetScale() const { return transform().localScale().x; }

void UIMgr::AddOpenWindow(WindowBase* w) {
  for (auto& e : openWindowList)
    if (e.lock().get() == w) return;
  openWindowList.push_back(std::static_pointer_cast<WindowBase>(w->shared_from_this()));
}

void UIMgr::RemoveOpenWindow(WindowBase* w) {
  std::erase_if(openWindowList, [w](auto& e) { return e.lock().get() == w; });
}

void UIMgr::LoadIcons(plat::Renderer& r) {
  starSpriteList = {plat::UiArt::Star(r, false), plat::UiArt::Star(r, true)};
  ballSpriteList.clear();
  condBallSpriteList.clear();
  // Sixteen icons, 0 to 15, so the list index equals the ball number. The lists are cleared first,
  // so a repeated call does not append duplicates.
  for (int n = 0; n <= 15; ++n) {
    ballSpriteList.push_back(BallArt::BallIcon(r, n));
    condBallSpriteList.push_back(BallArt::BallIcon(r, n));
  }
  bagSpriteList.clear();
  for (int i = 0; i < 6; ++i) bagSpriteList.push_back(BallArt::PocketIcon(r, i));
}

void UIMgr::Event_Pow(const EventPayload&) {
  if (auto w = lockMaskWindow.lock()) w->Show(true, 0.12f, nullptr);
}

void UIMgr::Event_AreaPlayEnd(const EventPayload&) {
  if (auto w = lockMaskWindow.lock()) w->Hide(true, 0.12f, nullptr);
}

void UIMgr::Event_ClearCheckpoint(const EventPayload&) {
  if (auto w = lockMaskWindow.lock()) w->Hide(true, 0.12f, nullptr);
}
