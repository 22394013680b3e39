/*
 * Finds the WorldCanvas controller through a per-scene cache and reads its x scale.
 */
#include "screens/WorldUIMgr.h"

#include "platform/core/SceneCached.h"
#include "platform/core/GameObject.h"

WorldUIMgr* WorldUIMgr::Instance() {
  static plat::SceneCached<WorldUIMgr> cache("WorldCanvas");
  return cache.Get();
}

double WorldUIMgr::GetScale() const { return transform().localScale().x; }
