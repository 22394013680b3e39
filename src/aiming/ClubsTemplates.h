#pragma once
// The cue pictures "Prefabs/Clubs/<id>", one per cue of the cue table.
#include <string>

namespace plat {
class GameObject;
class Scene;
}  // namespace plat

/// Registers and builds the cue images (interface elements with a ClubsImage).
class ClubsTemplates {
 public:
  /// Length and thickness of a cue picture, interface units.
  static constexpr double kLength = 520;
  static constexpr double kThickness = 22;
  /// "Prefabs/Clubs/" + id.
  static std::string PathOf(int clubsId);
  /// Registers a template for every cue id of the configuration (idempotent).
  static void Register();
  /// A cue picture: tip at the element's pivot (its right end), lying along its width.
  static plat::GameObject* Build(plat::Scene& scene, plat::GameObject* parent, int clubsId);
};
