/*
 * Turns an effect type into a template path, instantiates that template under the matching
 * container and starts its controller with Init. Both Create methods go through Build, which
 * yields nullptr on failure, so Init runs only on a complete effect and the callback of a failed
 * one is dropped without being called.
 */
#include "presentation/EffectMgr.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneCached.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/store/Log.h"
#include "presentation/ParticleEffectCtl.h"
#include "presentation/UIEffectCtlBase.h"

namespace {

// Builds `path` under `container`; nullptr (logged) when either is missing or the template
// lacks its controller T.
template <class T>
T* Build(const std::weak_ptr<plat::GameObject>& container, const std::string& path,
         const char* what) {
  auto parent = container.lock();
  // A container already being destroyed counts as missing, so no new effect is attached to it.
  if (!parent || parent->destroying()) {
    plat::Log::Warning(std::string("EffectMgr: no container for ") + what + " \"" + path + "\"");
    return nullptr;
  }
  plat::GameObject* go = plat::TemplateRegistry::Instantiate(path, parent->scene(), parent.get());
  if (!go) return nullptr;
  T* ctl = go->GetComponent<T>();
  if (!ctl) {
    plat::Log::Warning("EffectMgr: template \"" + path + "\" has no effect controller");
    // Removes the useless object at once; ctl is null here, so the caller gets nullptr.
    go->scene().DestroyImmediate(go);
  }
  return ctl;
}

}  // namespace

EffectMgr* EffectMgr::Instance() {
  static plat::SceneCached<EffectMgr> cache(kPath);
  return cache.Get();
}

std::string EffectMgr::ParticleTemplatePath(ParticleEffectType type) {
  // The enum's number is part of the path, so renumbering a type points it at another template.
  return "Prefabs/ParticleEffect/ParticleEffect_" + std::to_string(int(type));
}

std::string EffectMgr::UITemplatePath(UIEffectType type) {
  return "Prefabs/UIEffect/UIEffect_" + std::to_string(int(type));
}

ParticleEffectCtl* EffectMgr::CreateParticleEffect(ParticleEffectType type, plat::Vec3 pos,
                                                   std::function<void()> call) {
  auto* ctl = Build<ParticleEffectCtl>(particleEffectContainer, ParticleTemplatePath(type),
                                       "particle effect");
  if (ctl) ctl->Init(type, pos, std::move(call));
  return ctl;
}

UIEffectCtlBase* EffectMgr::CreateUIEffect(UIEffectType type, std::function<void()> call) {
  auto* ctl = Build<UIEffectCtlBase>(uiEffectContainer, UITemplatePath(type), "UI effect");
  if (ctl) ctl->Init(std::move(call));
  return ctl;
}
