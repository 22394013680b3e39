/*
 * Puts together the chest button and the progress strip that carries one, out of simple UI pieces.
 * Make stacks glow, body, lid and sparks on a transparent hit area that holds the button.
 * MakeStrip lays out the plate, the masked bar, the text and the icon, then calls Make for the
 * chest at the right end. It returns the strip hidden, with handles to the parts, so the caller
 * can fill them before showing the root.
 */
#include "screens/ChestArt.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/EffectImage.h"
#include "screens/MetaArt.h"

plat::Button* ChestArt::Make(plat::GameObject* parent, plat::Renderer* r, plat::Vec2 pos) {
  plat::UiBuilder b(parent->scene(), r);
  // This clear image is the whole tap area, 170 by 150. The pictures above it are no raycast
  // targets, so taps go through them to this one.
  plat::Image* hit = b.MakeImage(parent, "Chest", {170, 150}, pos, nullptr, plat::Color::Clear());
  plat::GameObject* o = &hit->gameObject();
  plat::Image* glow = b.MakeImage(o, "BackLight", {230, 230}, {0, 0}, nullptr, {1, 0.85f, 0.35f, 0.4f});
  glow->cornerRadius = 115;
  glow->raycastTarget = false;
  // White leaves the sprite's own colours unchanged; without a renderer there is no sprite and the
  // part is a flat brown box. The lid works the same way.
  plat::Image* body = b.MakeImage(o, "Body", {150, 94}, {0, -18}, r ? MetaArt::ChestBody(*r) : nullptr,
                                  r ? plat::Color::White() : plat::Color::Bytes(140, 80, 36));
  body->raycastTarget = false;
  plat::Image* lid = b.MakeImage(o, "Lid", {150, 56}, {0, 50}, r ? MetaArt::ChestLid(*r) : nullptr,
                                 r ? plat::Color::White() : plat::Color::Bytes(170, 104, 48));
  lid->raycastTarget = false;
  // The sparks share one parent, so they can be switched or moved together, apart from the chest.
  plat::GameObject* light = &b.MakeRect(o, "Light", {170, 150})->gameObject();
  for (int i = 0; i < 3; ++i) {
    const plat::Vec2 at[] = {{-62, 50}, {58, 62}, {4, 86}};
    plat::Image* spark = b.MakeImage(light, "Spark", {18, 18}, at[i], nullptr, plat::UiStyle::GoldLight);
    spark->cornerRadius = 9;
    spark->raycastTarget = false;
  }
  return o->AddComponent<plat::Button>();
}

ChestArt::Strip ChestArt::MakeStrip(plat::GameObject* parent, plat::Renderer* r, const char* name,
                                    plat::Vec2 pos) {
  constexpr double kBarWidth = 600, kBarHeight = 44;
  plat::UiBuilder b(parent->scene(), r);
  Strip s;
  plat::Image* plate = b.MakeImage(parent, name, {900, 150}, pos, nullptr, {0.02f, 0.05f, 0.09f, 0.7f});
  plate->cornerRadius = 40;
  s.root = &plate->gameObject();
  // On the 900 wide plate the bar spans -390 to 210, which leaves the right end free for the
  // chest, whose area spans 245 to 415.
  plat::Image* well = b.MakeImage(s.root, "SliderBG", {kBarWidth, kBarHeight}, {-90, -10}, nullptr,
                                  {0, 0, 0, 0.55f});
  well->cornerRadius = kBarHeight / 2;
  s.bar = well->rectTransform();
  // The mask grows from the bar's left end; the fill inside it keeps the bar's full width.
  s.mask = b.MakeRect(&well->gameObject(), "SliderMask", {kBarWidth, kBarHeight});
  // Anchors and pivot all sit at the middle of the left edge, so a new width moves only the right
  // end. A mask 300 wide shows the left half of the 600 wide fill.
  s.mask->SetAnchors({0, 0.5}, {0, 0.5}, {0, 0.5});
  s.mask->anchoredPosition = {0, 0};
  s.mask->gameObject().AddComponent<plat::RectMask>();
  plat::Image* fill = b.MakeImage(&s.mask->gameObject(), "Fill", {kBarWidth, kBarHeight}, {}, nullptr,
                                  plat::UiStyle::Gold);
  fill->cornerRadius = kBarHeight / 2;
  // Pinned to the same left edge as the mask; a centred fill would slide sideways as the mask's
  // width changes.
  fill->rectTransform()->SetAnchors({0, 0.5}, {0, 0.5}, {0, 0.5});
  fill->rectTransform()->anchoredPosition = {0, 0};
  // A child of the plate and not of the mask, so the text is never cut off, and made after the bar
  // so that it lies on top.
  s.text = b.MakeText(s.root, "Progress", "", {kBarWidth, kBarHeight}, {-90, -10}, 34,
                      plat::UiStyle::Cream);
  s.text->bold = true;
  s.text->outline = 2;
  s.text->outlineColor = plat::UiStyle::Ink;
  s.text->raycastTarget = false;
  plat::GameObject* iconObj = &b.MakeRect(s.root, "Icon", {84, 84}, {-430, 30})->gameObject();
  s.icon = iconObj->AddComponent<EffectImage>();
  s.icon->raycastTarget = false;
  s.chest = Make(s.root, r, {330, 0});
  s.root->SetActive(false);
  return s;
}
