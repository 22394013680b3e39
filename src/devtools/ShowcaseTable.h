#pragma once
// The live showcase as a scene component: balls roll in Update, the table draws in Draw.
#include <memory>

#include "devtools/Showcase.h"
#include "platform/render/Renderable.h"

/// Steps the showcase's rolling balls with the frame time and draws the table screen.
class ShowcaseTable : public plat::Renderable {
 public:
  explicit ShowcaseTable(std::unique_ptr<Showcase> show) : show_(std::move(show)) {}
  void Update() override;
  void Draw(plat::Renderer& renderer, const plat::Camera& camera) override;

 private:
  std::unique_ptr<Showcase> show_;
};
