/*
 * Maps resource paths to factories and runs them to build object trees in a scene. Instantiate
 * answers an unknown path, an ended scene or a factory's std::exception with a log line and
 * nullptr, so callers must check the result.
 */
#include "platform/core/TemplateRegistry.h"

#include <unordered_map>

#include "platform/core/Scene.h"
#include "platform/store/Log.h"

namespace plat {

namespace {
// Built on first use, so Register also works from static initializers, whatever order they run in.
std::unordered_map<std::string, TemplateRegistry::Factory>& Table() {
  static std::unordered_map<std::string, TemplateRegistry::Factory> table;
  return table;
}
}  // namespace

void TemplateRegistry::Register(const std::string& resourcePath, Factory factory) {
  if (!factory) {
    Log::Warning("Template " + resourcePath + ": empty factory ignored");
    return;
  }
  Table()[resourcePath] = std::move(factory);
}

bool TemplateRegistry::Has(const std::string& resourcePath) {
  return Table().count(resourcePath) > 0;
}

GameObject* TemplateRegistry::Instantiate(const std::string& resourcePath, Scene& scene,
                                          GameObject* parent) {
  auto it = Table().find(resourcePath);
  if (it == Table().end()) {
    Log::Error("Instantiate: no template at " + resourcePath);
    return nullptr;
  }
  if (scene.ended()) {
    Log::Error("Instantiate: " + resourcePath + " asked for in an ended scene");
    return nullptr;
  }
  // The copy also keeps the running function alive if it replaces or unregisters its own path.
  auto factory = it->second;  // a factory may register templates
  try {
    GameObject* root = factory(scene, parent);
    if (!root) Log::Error("Instantiate: template " + resourcePath + " built nothing");
    return root;
  } catch (const std::exception& e) {
    Log::Error("Instantiate: template " + resourcePath + " failed: " + e.what());
    return nullptr;
  }
}

void TemplateRegistry::Unregister(const std::string& resourcePath) { Table().erase(resourcePath); }

void TemplateRegistry::Clear() { Table().clear(); }

}  // namespace plat
