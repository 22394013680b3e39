/*
 * Passes scene updates, with the frame time, and draws to the owned showcase.
 */
#include "devtools/ShowcaseTable.h"

#include "platform/core/Time.h"

void ShowcaseTable::Update() {
  if (show_) show_->Step(plat::Time::deltaTime());
}

void ShowcaseTable::Draw(plat::Renderer&, const plat::Camera&) {
  if (show_) show_->DrawLive();
}
