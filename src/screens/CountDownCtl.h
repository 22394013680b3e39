#pragma once
// The time left until a moment, shown as [hh:]mm:ss and refreshed ten times a second.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/store/DateTime.h"

namespace plat {
class Text;
}

/// Counts down to `endTime` on the game clock (Tools::GetNowTme) and stops at zero, calling
/// `call` once when it gets there. Hidden, it forgets `call`.
class CountDownCtl : public plat::Component {
 public:
  std::weak_ptr<plat::Text> text_time;
  plat::DateTime endTime, nowTime;
  std::function<void()> call;
  /// Seconds since the last refresh.
  double timeCount = 0;

  /// Shows the countdown to `end`; `done` (may be empty) runs once when it is reached.
  void Init(plat::DateTime end, std::function<void()> done);
  void Hide();
  /// Writes the time left.
  void UpdateUI();
  /// The text for a span of whole seconds: "04:59", or "01:02:03" from an hour on.
  static std::string Format(int64_t seconds);

  void Update() override;
  void OnDisable() override;
};
