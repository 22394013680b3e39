#pragma once
// Templates ("prefabs"): factories registered by resource path that build object trees.
#include <functional>
#include <string>

namespace plat {

class GameObject;
class Scene;

/// Process-wide table of templates. A factory builds its tree under `parent` (nullptr: as a
/// root) in `scene` and returns the new root.
class TemplateRegistry {
 public:
  using Factory = std::function<GameObject*(Scene& scene, GameObject* parent)>;

  /// Registers (or replaces) the template at a resource path such as "Prefabs/Ball/Ball_1_3".
  static void Register(const std::string& resourcePath, Factory factory);
  static bool Has(const std::string& resourcePath);
  /// Builds the template; nullptr with a log line naming the path when none is registered or
  /// the factory fails.
  static GameObject* Instantiate(const std::string& resourcePath, Scene& scene,
                                 GameObject* parent = nullptr);
  static void Unregister(const std::string& resourcePath);
  /// Forgets every template (tests).
  static void Clear();
};

}  // namespace plat
