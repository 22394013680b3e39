#include "tableplay/AreaCtl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/store/Log.h"

void AreaCtl::UpdateArea(bool isFixedPos, float fixed_x, float fixed_z) {
  plat::Log::Info("AreaCtl: landing area not built, it stays hidden");
  if (isFixedPos) SetPos({fixed_x, 0, fixed_z});
}

plat::Vec3 AreaCtl::GetPos() const { return transform().position(); }

void AreaCtl::SetPos(plat::Vec3 pos) { transform().SetPosition(pos); }
