#include "tableplay/MainCamera.h"

#include "platform/core/SceneCached.h"

MainCamera* MainCamera::Instance() {
  static plat::SceneCached<MainCamera> cache(kPath);
  return cache.Get();
}
