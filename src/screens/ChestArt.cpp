#include "screens/ChestArt.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "screens/MetaArt.h"

plat::Button* ChestArt::Make(plat::GameObject* parent, plat::Renderer* r, plat::Vec2 pos) {
  plat::UiBuilder b(parent->scene(), r);
  plat::Image* hit = b.MakeImage(parent, "Chest", {170, 150}, pos, nullptr, plat::Color::Clear());
  plat::GameObject* o = &hit->gameObject();
  plat::Image* glow = b.MakeImage(o, "BackLight", {230, 230}, {0, 0}, nullptr, {1, 0.85f, 0.35f, 0.4f});
  glow->cornerRadius = 115;
  glow->raycastTarget = false;
  plat::Image* body = b.MakeImage(o, "Body", {150, 94}, {0, -18}, r ? MetaArt::ChestBody(*r) : nullptr,
                                  r ? plat::Color::White() : plat::Color::Bytes(140, 80, 36));
  body->raycastTarget = false;
  plat::Image* lid = b.MakeImage(o, "Lid", {150, 56}, {0, 50}, r ? MetaArt::ChestLid(*r) : nullptr,
                                 r ? plat::Color::White() : plat::Color::Bytes(170, 104, 48));
  lid->raycastTarget = false;
  plat::GameObject* light = &b.MakeRect(o, "Light", {170, 150})->gameObject();
  for (int i = 0; i < 3; ++i) {
    const plat::Vec2 at[] = {{-62, 50}, {58, 62}, {4, 86}};
    plat::Image* spark = b.MakeImage(light, "Spark", {18, 18}, at[i], nullptr, plat::UiStyle::GoldLight);
    spark->cornerRadius = 9;
    spark->raycastTarget = false;
  }
  return o->AddComponent<plat::Button>();
}
