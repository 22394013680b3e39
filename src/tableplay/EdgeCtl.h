#pragma once
// A cushion of the table, so that balls can tell cushions apart.
#include "leveldata/EdgeType.h"
#include "platform/core/Component.h"

/// Marks one collider of a cushion (its nose or a jaw face); the object is tagged "Edge".
class EdgeCtl : public plat::Component {
 public:
  /// Which cushion this is, set by the table template.
  EdgeType edgeType = EdgeType::LeftTop;
};
