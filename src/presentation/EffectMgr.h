#pragma once
// Factory of the particle effects on the table and the interface effects on the screen.
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "presentation/ParticleEffectType.h"
#include "presentation/UIEffectType.h"

namespace plat {
class GameObject;
}  // namespace plat
class ParticleEffectCtl;
class UIEffectCtlBase;

/// The one effect factory, on "Mgrs/EffectMgr". Effects are built from the templates
/// "Prefabs/ParticleEffect/ParticleEffect_<value>" and "Prefabs/UIEffect/UIEffect_<value>"
/// under the two containers; each effect then lives and ends by itself. A missing template or
/// container creates nothing and returns nullptr (logged).
class EffectMgr : public plat::Component {
 public:
  static constexpr const char* kPath = "Mgrs/EffectMgr";
  /// The scene's EffectMgr, found on first use and cached until the scene ends; nullptr when
  /// there is none.
  static EffectMgr* Instance();

  /// Scene parent of the particle effects and screen parent of the interface effects.
  std::weak_ptr<plat::GameObject> particleEffectContainer;
  std::weak_ptr<plat::GameObject> uiEffectContainer;

  /// Creates the particle effect `type` at world position `pos`; `call` runs when it ends.
  ParticleEffectCtl* CreateParticleEffect(ParticleEffectType type, plat::Vec3 pos,
                                          std::function<void()> call);
  /// Creates the interface effect `type` with its completion call; the caller positions it
  /// and starts it with the class's own operation where it has one.
  UIEffectCtlBase* CreateUIEffect(UIEffectType type, std::function<void()> call);
  /// CreateUIEffect returning the effect's own class (nullptr when it is not a T).
  template <class T>
  T* CreateUIEffectAs(UIEffectType type, std::function<void()> call = {}) {
    return dynamic_cast<T*>(CreateUIEffect(type, std::move(call)));
  }

  /// Template paths of an effect.
  static std::string ParticleTemplatePath(ParticleEffectType type);
  static std::string UITemplatePath(UIEffectType type);
};
