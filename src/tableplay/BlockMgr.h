#pragma once
// The blocker zones of the main scene, for placing the landing area.
#include <memory>
#include <vector>

#include "platform/core/Component.h"

class BlockCtl;

/// Scene manager on "Mgrs/BlockMgr".
class BlockMgr : public plat::Component {
 public:
  static constexpr const char* kPath = "Mgrs/BlockMgr";
  /// The scene's BlockMgr, looked up once and cached until the scene ends; nullptr when absent.
  static BlockMgr* Instance();

  /// Every zone, in scene order.
  std::vector<std::weak_ptr<BlockCtl>> blockList;

  /// The zone counting the most balls; the first listed among equal counts. nullptr (logged)
  /// when the list holds no live zone.
  BlockCtl* GetMaxCountBlock() const;
};
