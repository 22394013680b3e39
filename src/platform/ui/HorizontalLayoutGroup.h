#pragma once
// Places the active children in one row.
#include "platform/core/Component.h"
#include "platform/ui/UiSystem.h"

namespace plat {

/// Children (active ones, in order) side by side from the left (`padding` in), `spacing`
/// apart, centred vertically; with `expandWidth` they share the width evenly.
class HorizontalLayoutGroup : public Component, public LayoutController {
 public:
  double spacing = 0;
  double padding = 0;
  bool expandWidth = false;
  /// Centres the row when its children do not fill the width.
  bool centre = false;
  void ApplyLayout() override;
};

}  // namespace plat
