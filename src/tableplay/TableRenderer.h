#pragma once
// Draws the table body: wooden rails with sights, cushions, the cloth and the pocket holes.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/CachedLayer.h"
#include "platform/render/Renderable.h"
#include "tableplay/ClothTextures.h"

class TableCtl;

/// On the table's visible body (`TableCtl.tableGo`); draws behind everything else. The table
/// does not move: its picture, with the backdrop around it, is painted once into a screen-sized
/// texture and copied opaque every frame, painted again only when the cloth, the view or the
/// screen size changes (kept in the renderer's cache: entering a level on the same table shows
/// it at once).
class TableRenderer : public plat::Renderable {
 public:
  TableRenderer() { sortingOrder = -100; }
  /// The table whose cloth material is drawn.
  std::weak_ptr<TableCtl> tableCtl;
  /// The colour around the table (the program clears the screen with the same).
  plat::Color backdrop = plat::Color::Bytes(8, 14, 24);
  void Draw(plat::Renderer& renderer, const plat::Camera& camera) override;
  /// Draws the table of TableTemplate with `cloth` stretched over the playing surface (none: a
  /// plain green cloth); also for pictures of a table outside the game.
  static void DrawTable(plat::Renderer& renderer, const plat::Camera& camera,
                        const ClothTextures::Picture* cloth);
  /// Times the table picture was painted (it is copied on the other frames).
  int paints() const { return layer_.paints(); }
  /// `view` is a closer look inside `main` on the same screen (not `main` itself).
  static bool IsCloserView(const plat::Camera& view, const plat::Camera& main);
  /// The part of the screen of `main` that `view` shows (pixels).
  static plat::Rect PartOf(const plat::Camera& main, const plat::Camera& view);

 private:
  /// Paints the whole table on the current target.
  void Paint(plat::Renderer& renderer, const plat::Camera& camera);
  /// What the picture depends on: cloth, view and screen.
  std::string CacheKey(const plat::Camera& camera) const;
  plat::CachedLayer layer_{"table_layer"};
};
