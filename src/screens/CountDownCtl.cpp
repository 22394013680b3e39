/*
 * Shows the time left until a moment and runs a callback on arrival. Init sets the end and the
 * callback, and Update rereads the game clock at intervals, so frame times only pace the refresh
 * and do not add up to an error.
 */
#include "screens/CountDownCtl.h"

#include <cstdio>

#include "foundation/Tools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

void CountDownCtl::Init(plat::DateTime end, std::function<void()> done) {
  gameObject().SetActive(true);
  endTime = end;
  nowTime = Tools::GetNowTme();
  call = std::move(done);
  timeCount = 0;
  UpdateUI();
}

void CountDownCtl::Hide() { gameObject().SetActive(false); }

std::string CountDownCtl::Format(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // For 3725 seconds: h = 1, m = 62 % 60 = 2, s = 5.
  const int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  char buf[32];
  if (h > 0)
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (long long)h, (long long)m, (long long)s);
  else
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", (long long)m, (long long)s);
  return buf;
}

void CountDownCtl::UpdateUI() {
  double left = plat::DateTime::SecondsBetween(nowTime, endTime);
  if (auto t = text_time.lock()) t->text = Format(left > 0 ? int64_t(left) : 0);
}

void CountDownCtl::Update() {
  if (!(nowTime < endTime)) return;
  timeCount += plat::Time::deltaTime();
  if (timeCount < 0.1) return;
  timeCount = 0;
  nowTime = Tools::GetNowTme();
  if (!(nowTime < endTime)) {
    nowTime = endTime;
    // Taken out first: the call may start a new countdown.
    if (auto done = std::move(call)) done();
  }
  // If the callback called Init, this already writes the new countdown's time.
  UpdateUI();
}

void CountDownCtl::OnDisable() { call = nullptr; }
