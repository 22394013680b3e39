#pragma once
// Draws the table body: wooden rails with sights, cushions, the cloth and the pocket holes.
#include <memory>

#include "platform/render/Renderable.h"

class TableCtl;

/// On the table's visible body (`TableCtl.tableGo`); draws behind everything else.
class TableRenderer : public plat::Renderable {
 public:
  TableRenderer() { sortingOrder = -100; }
  /// The table whose cloth material is drawn.
  std::weak_ptr<TableCtl> tableCtl;
  void Draw(plat::Renderer& renderer, const plat::Camera& camera) override;
};
