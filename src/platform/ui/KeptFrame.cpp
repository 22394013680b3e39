/*
 * Draws each frame in two layers when a backdrop splits the interface, and in one pass otherwise.
 * DrawBelow serves three purposes: feeding the signature, painting the kept texture and drawing
 * straight to the output, so what is compared is what would be shown. The signature then selects
 * between copying, repainting and drawing straight, and the part above the split always comes
 * last.
 */
#include "platform/ui/KeptFrame.h"

#include <SDL.h>

#include "platform/core/Scene.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiSystem.h"

namespace plat {

KeptFrame::~KeptFrame() = default;

// Stale signatures may stay behind because the cleared flags keep them from being compared.
void KeptFrame::Release() {
  texture_.reset();
  keptValid_ = lastValid_ = false;
}

void KeptFrame::OnSceneEnd() { Release(); }

void KeptFrame::DrawBelow(Renderer& r, TextRenderer& text, const Camera& camera, Color clear,
                          const GameObject* split) {
  r.Clear(clear);
  SceneRenderer::Draw(scene_, r, camera);
  if (auto* ui = scene_.FindSystem<UiSystem>())
    ui->DrawPart(r, text, split ? UiSystem::Part::Below : UiSystem::Part::All, split);
}

void KeptFrame::Draw(Renderer& r, TextRenderer& text, const Camera& camera, Color clear) {
  UiSystem* ui = scene_.FindSystem<UiSystem>();
  if (ui) ui->PrepareDraw(r);
  GameObject* split = ui && r.keepPictures() ? ui->TopBackdrop() : nullptr;
  if (!split) {
    Release();
    DrawBelow(r, text, camera, clear, nullptr);
    return;
  }
  // What the part below the window would draw, the window's place and the output's state.
  r.BeginSignature();
  // Folded in first, so that a new output size, targets epoch or backdrop object changes the
  // signature even when the draws below are identical.
  const double head[5] = {double(r.width()), double(r.height()), double(r.targetsEpoch()),
                          double(reinterpret_cast<uintptr_t>(split)), 5};
  r.Fold(head, sizeof head);
  DrawBelow(r, text, camera, clear, split);
  const uint64_t sig = r.EndSignature();
  bool have = keptValid_ && sig == keptSig_ && texture_ && texture_->sdl();
  // With signatures A, A, A, B the first frame is drawn straight, the second paints and copies,
  // the third only copies and the fourth is drawn straight again.
  if (!have && lastValid_ && sig == lastSig_) {
    // Still since the last frame: keep it from now on.
    if (!texture_ || !texture_->sdl() || texture_->width() != r.width() ||
        texture_->height() != r.height())
      texture_ = Texture::CreateTarget(r, r.width(), r.height(), /*likeOutput=*/true);
    // Remembered before the switch, since the final copy must land on the caller's target.
    SDL_Texture* previous = texture_ ? SDL_GetRenderTarget(r.sdl()) : nullptr;
    if (texture_ && r.SetTarget(texture_.get())) {
      DrawBelow(r, text, camera, clear, split);
      SDL_SetRenderTarget(r.sdl(), previous);
      keptSig_ = sig;
      have = true;
      ++paints_;
    } else {
      texture_.reset();
    }
  }
  keptValid_ = have;
  if (have)
    r.DrawCopy(*texture_, {0, 0, double(r.width()), double(r.height())}, /*opaque=*/true);
  else
    DrawBelow(r, text, camera, clear, split);  // changed: straight until it holds still
  lastSig_ = sig;
  lastValid_ = true;
  // Drawn outside the signature, so movement inside the window does not discard the picture.
  if (ui) ui->DrawPart(r, text, UiSystem::Part::Above, split);
}

}  // namespace plat
