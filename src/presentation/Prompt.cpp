/*
 * Turns a string or a language text id into a new toast object under this one, which then runs its
 * own timing.
 */
#include "presentation/Prompt.h"

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneCached.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/store/Log.h"
#include "presentation/PromptSlot.h"

Prompt* Prompt::Instance() {
  static plat::SceneCached<Prompt> cache(kPath);
  return cache.Get();
}

PromptSlot* Prompt::Show(const std::string& content) {
  plat::GameObject* go = plat::TemplateRegistry::Instantiate(slotTemplate, scene(), &gameObject());
  if (!go) return nullptr;
  auto* slot = go->GetComponent<PromptSlot>();
  if (!slot) {
    plat::Log::Warning("Prompt: template \"" + slotTemplate + "\" has no PromptSlot");
    // Without a PromptSlot nothing would ever end this toast, so the half-made object is removed
    // at once.
    scene().DestroyImmediate(go);
    return nullptr;
  }
  slot->Init(content);
  return slot;
}

PromptSlot* Prompt::ShowText(int textId) { return Show(LocalDataMgr::GetLanguageText(textId)); }
