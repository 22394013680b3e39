/*
 * Finds the blocker zone that currently counts the most balls, scanning weak handles and skipping
 * zones that are gone or destroyed.
 */
#include "tableplay/BlockMgr.h"

#include "platform/core/SceneCached.h"
#include "platform/store/Log.h"
#include "tableplay/BlockCtl.h"

BlockMgr* BlockMgr::Instance() {
  static plat::SceneCached<BlockMgr> cache(kPath);
  return cache.Get();
}

BlockCtl* BlockMgr::GetMaxCountBlock() const {
  BlockCtl* best = nullptr;
  for (auto& w : blockList) {
    auto zone = w.lock();
    // A handle can still lock after its zone was destroyed, so both are checked.
    if (!zone || zone->destroyed()) continue;
    // Strictly more: the earlier zone keeps a tie.
    if (!best || zone->ballCtlList.size() > best->ballCtlList.size()) best = zone.get();
  }
  if (!best) plat::Log::Error("BlockMgr: no blocker zone to choose from");
  return best;
}
