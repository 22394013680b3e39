#pragma once
// The templates of the effects, toasts and glyph images, and the scene parts that hold them.

namespace plat {
class GameObject;
class Scene;
}  // namespace plat
class EffectMgr;
class Prompt;

/// Registers with plat::TemplateRegistry: every "Prefabs/ParticleEffect/ParticleEffect_<n>"
/// and "Prefabs/UIEffect/UIEffect_<n>", the toast "Prefabs/Prompt/PromptSlot" and the glyph
/// image "Prefabs/UIText/UITextImage". Art comes from EffectArt.
class EffectTemplates {
 public:
  /// Registers every template (again replaces them; cheap, art is made on first use).
  static void RegisterAll();

  /// What BuildSceneParts made.
  struct Parts {
    EffectMgr* effectMgr = nullptr;
    Prompt* prompt = nullptr;
  };
  /// Adds "<mgrs>/EffectMgr" with a root "ParticleEffects" as its particle container, and under
  /// the screen canvas root `canvas` a full-screen "UIEffects" container and "Prompt" (toasts
  /// above the effects). Call with the scene's "Mgrs" object and its canvas ("Canvas").
  static Parts BuildSceneParts(plat::Scene& scene, plat::GameObject* mgrs,
                               plat::GameObject* canvas);
};
