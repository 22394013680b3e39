#include "screens/WorldUIMgr.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

WorldUIMgr* WorldUIMgr::Instance() {
  if (auto cached = _instance.lock(); cached && !cached->destroyed()) return cached.get();
  plat::Engine* engine = plat::Engine::Current();
  plat::Scene* scene = engine ? engine->mainScene() : nullptr;
  plat::GameObject* obj = scene ? scene->Find("WorldCanvas") : nullptr;
  if (!obj) return nullptr;
  _instance = obj->GetComponentHandle<WorldUIMgr>();
  return _instance.lock().get();
}

double WorldUIMgr::GetScale() const { return transform().localScale().x; }
