/*
 * Offers every configured cue picture under its own path: registration stores one builder per cue,
 * and a later instantiation of that path runs it to create the element with the look of that id.
 */
#include "aiming/ClubsTemplates.h"

#include "aiming/ClubsCtl.h"
#include "aiming/ClubsImage.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/ui/RectTransform.h"

std::string ClubsTemplates::PathOf(int clubsId) {
  return ClubsCtl::kClubsPrefab + std::to_string(clubsId);
}

void ClubsTemplates::Register() {
  for (const ClubsConfig& c : LocalDataMgr::GetClubsConfig()) {
    // The id is copied out so the stored builder keeps its own int and not a reference to the
    // config entry.
    int id = c.ClubsID;
    plat::TemplateRegistry::Register(PathOf(id), [id](plat::Scene& s, plat::GameObject* parent) {
      return Build(s, parent, id);
    });
  }
}

plat::GameObject* ClubsTemplates::Build(plat::Scene& scene, plat::GameObject* parent,
                                        int clubsId) {
  plat::GameObject* go = scene.CreateObject("Clubs_" + std::to_string(clubsId), parent);
  auto* rt = go->AddComponent<plat::RectTransform>();
  rt->sizeDelta = {kLength, kThickness};
  rt->pivot = {1, 0.5};
  auto* image = go->AddComponent<ClubsImage>();
  image->look = ClubsImage::LookOf(clubsId);
  image->raycastTarget = false;
  return go;
}
