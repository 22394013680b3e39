/*
 * Builds the game's effects, toasts and glyph images in code, as small trees of scene objects.
 * RegisterAll stores a factory under each template path; a factory called with a scene and a
 * parent creates a root object, adds components and children, and returns the root. World effects
 * are put together from EffectRoot, AddRing and AddBurst, interface effects mostly from UiObject,
 * PassThroughGroup and AddImage or AddText. Interface controllers get weak handles to the parts
 * they drive, so those parts must exist before the handles are taken. BuildSceneParts separately
 * makes the manager and its containers.
 */
#include "presentation/EffectTemplates.h"

#include <string>

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateRegistry.h"
#include "platform/store/GameContext.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/EffectArt.h"
#include "presentation/EffectBurst.h"
#include "presentation/EffectImage.h"
#include "presentation/EffectMgr.h"
#include "presentation/EffectRing.h"
#include "presentation/ParticleEffectCtl.h"
#include "presentation/Prompt.h"
#include "presentation/PromptSlot.h"
#include "presentation/SaveProblemNotice.h"
#include "presentation/UIEffect_AddItem_LengtheningLine.h"
#include "presentation/UIEffect_AddItem_MoveMainBall.h"
#include "presentation/UIEffect_AddItem_RegretBall.h"
#include "presentation/UIEffect_AllCombo.h"
#include "presentation/UIEffect_BallShow.h"
#include "presentation/UIEffect_ClickBall.h"
#include "presentation/UIEffect_ComboInterrupt.h"
#include "presentation/UIEffect_ComboShow.h"
#include "presentation/UIEffect_CrownFlyChest.h"
#include "presentation/UIEffect_GoldPrompt.h"
#include "presentation/UIEffect_MainBallProtectLight.h"
#include "presentation/UIEffect_Text.h"
#include "presentation/UIEffect_UsePhy.h"
#include "presentation/UIText.h"

using plat::Color;
using plat::GameObject;
using plat::Scene;

namespace {

// ---- particle effects (world units on the table plane; a ball's radius is 0.5) ----

// Each game's effects draw their particle seeds in turn.
struct EffectSeed {
  uint32_t seed = 11;
};
// Steps before returning, so the first burst of a game context gets 11 + 7919 = 7930 and the
// second 15849. Seeds follow the order in which bursts are created: one more burst in an effect
// shifts the seeds of those made after it. The unsigned sum wraps on overflow, which is well
// defined.
uint32_t NextSeed() { return plat::GameContext::Current().Get<EffectSeed>().seed += 7919; }

// Hot sparks flying out and slowing down.
plat::ParticleSettings Sparks(Color hot, Color cool, double speed) {
  plat::ParticleSettings s;
  s.lifetime = 0.55;
  s.lifetimeJitter = 0.35;
  // `speed` is the top speed and the slowest sparks get 35% of it: Goal passes 9, which gives a
  // range of 3.15 to 9.
  s.speedMin = speed * 0.35;
  s.speedMax = speed;
  s.drag = 3.2;
  s.startSize = 0.3;
  s.endSize = 0.04;
  s.startColor = hot;
  // The cool colour at zero alpha, so the sparks change hue while they fade out.
  s.endColor = {cool.r, cool.g, cool.b, 0};
  s.stretch = 0.05;
  return s;
}
// Slow soft glitter that lingers.
plat::ParticleSettings Glitter(Color c, double radius) {
  plat::ParticleSettings s;
  s.lifetime = 1.0;
  s.lifetimeJitter = 0.4;
  s.speedMin = 0.2;
  s.speedMax = 1.2;
  s.spawnRadius = radius;
  s.drag = 1.2;
  s.startSize = 0.34;
  s.endSize = 0;
  s.startColor = c;
  // The start colour at zero alpha, so glitter fades without changing hue. A caller that replaces
  // startColor afterwards has to set endColor too, as Area does.
  s.endColor = {c.r, c.g, c.b, 0};
  return s;
}

// Gives the burst a child object of its own and returns the component, so that callers can set
// what has no parameter here, such as emitFor. Its sorting order is one above that of AddRing's
// rings.
EffectBurst* AddBurst(Scene& scene, GameObject* root, const char* name,
                      const plat::ParticleSettings& s, int burst, double delay = 0) {
  GameObject* go = scene.CreateObject(name, root);
  auto* b = go->AddComponent<EffectBurst>(s, NextSeed());
  b->burst = burst;
  b->delay = delay;
  b->sortingOrder = 50;
  return b;
}
// A start radius larger than the end radius makes the ring close in instead of spreading:
// BallSelect's "Close" runs from 1.5 to 0.6.
EffectRing* AddRing(Scene& scene, GameObject* root, const char* name, Color c, double r0,
                    double r1, double width, double duration, double delay = 0,
                    double repeat = 0) {
  GameObject* go = scene.CreateObject(name, root);
  auto* ring = go->AddComponent<EffectRing>();
  ring->color = c;
  ring->startRadius = r0;
  ring->endRadius = r1;
  ring->width = width;
  ring->duration = duration;
  ring->delay = delay;
  ring->repeat = repeat;
  ring->sortingOrder = 49;
  return ring;
}
// The common base of the world effects: an object whose controller holds the effect's time and
// sound. Rings and bursts are added as children of the returned object. SE::none is passed for
// effects that bring no sound of their own.
GameObject* EffectRoot(Scene& scene, GameObject* parent, const std::string& name, float life,
                       SE se) {
  GameObject* go = scene.CreateObject(name, parent);
  auto* ctl = go->AddComponent<ParticleEffectCtl>();
  ctl->time = life;
  ctl->playSE = se;
  return go;
}

// A ball drops: a gold flash, two rings and sparks out of the pocket.
GameObject* Goal(Scene& sc, GameObject* p, Color hot, Color cool, const char* name) {
  // The passed colours are reused with a lower alpha for the flash and the second ring, so one hot
  // and one cool colour set the look of the whole effect. Ring2 starts 0.12 s and the glitter 0.1
  // s after the rest, which spreads the hit over time.
  GameObject* root = EffectRoot(sc, p, name, 1.2f, SE::none);
  AddRing(sc, root, "Flash", {hot.r, hot.g, hot.b, 0.9f}, 0.3, 1.6, 0, 0.35);
  AddRing(sc, root, "Ring", hot, 0.4, 2.2, 0.1, 0.6);
  AddRing(sc, root, "Ring2", {cool.r, cool.g, cool.b, 0.7f}, 0.3, 1.6, 0.07, 0.6, 0.12);
  AddBurst(sc, root, "Sparks", Sparks(hot, cool, 9), 36);
  AddBurst(sc, root, "Glitter", Glitter({1, 1, 1, 0.9f}, 0.6), 16, 0.1);
  return root;
}

// The cue ball rests in a landing ring: the ring's colour pulses out and glitter rises.
GameObject* Area(Scene& sc, GameObject* p, Color c, SE se, const char* name) {
  GameObject* root = EffectRoot(sc, p, name, 1.5f, se);
  AddRing(sc, root, "Flash", {c.r, c.g, c.b, 0.8f}, 0.4, 2.0, 0, 0.5);
  // The pulses start at 0, 0.25 and 0.5 s and last 0.7 s each, so they overlap. The last one ends
  // at 1.2 s, inside the 1.5 s given to the root; more pulses or a wider step would need a longer
  // time there.
  for (int i = 0; i < 3; ++i)
    AddRing(sc, root, "Pulse", c, 0.5, 2.8, 0.12, 0.7, i * 0.25);
  auto rise = Glitter({1, 1, 1, 0.95f}, 1.2);
  rise.direction = 90;
  rise.spread = 50;
  rise.speedMin = 1.0;
  rise.speedMax = 2.6;
  // Halfway between the ring's colour and white: yellow (1, 0.85, 0.25) becomes (1, 0.925, 0.625).
  // This replaces the white passed to Glitter above.
  rise.startColor = {c.r * 0.5f + 0.5f, c.g * 0.5f + 0.5f, c.b * 0.5f + 0.5f, 1};
  rise.endColor = {c.r, c.g, c.b, 0};
  rise.emissionRate = 30;
  auto* b = AddBurst(sc, root, "Rise", rise, 14);
  // Emission at 30 per second for 0.6 s adds about 18 particles to the 14 of the initial burst.
  b->emitFor = 0.6;
  AddBurst(sc, root, "Sparks", Sparks({1, 1, 1, 1}, c, 6), 20);
  return root;
}

// A ball is picked: a ring closes in on it and a soft pulse answers.
GameObject* BallSelect(Scene& sc, GameObject* p) {
  GameObject* root = EffectRoot(sc, p, "ParticleEffect_10013", 0.7f, SE::none);
  // The closing ring ends at 0.3 s and the white pulse starts at 0.28 s, so the two join into one
  // movement. Change the duration and the pulse's delay together.
  AddRing(sc, root, "Close", {0.55f, 0.95f, 1, 1}, 1.5, 0.6, 0.08, 0.3);
  AddRing(sc, root, "Pulse", {1, 1, 1, 0.8f}, 0.55, 1.2, 0.06, 0.4, 0.28);
  AddRing(sc, root, "Glow", {0.55f, 0.95f, 1, 0.5f}, 0.4, 0.9, 0, 0.5, 0.25);
  auto g = Glitter({0.7f, 0.97f, 1, 0.9f}, 0.7);
  // Half of Glitter's usual second, because this glitter starts 0.25 s into an effect that is
  // given just 0.7 s.
  g.lifetime = 0.5;
  AddBurst(sc, root, "Glitter", g, 10, 0.25);
  return root;
}

// A special ball: a violet aura with glitter circling out of it.
GameObject* SpecialBall(Scene& sc, GameObject* p) {
  Color violet{0.78f, 0.45f, 1, 1};
  GameObject* root = EffectRoot(sc, p, "ParticleEffect_10014", 2.0f, SE::none);
  // Aura and Halo share a duration and a repeat of 0.8 s, and Halo starts 0.4 s later. The
  // half-period offset makes them alternate instead of swelling together.
  AddRing(sc, root, "Aura", {violet.r, violet.g, violet.b, 0.55f}, 0.5, 1.1, 0, 0.8, 0, 0.8);
  AddRing(sc, root, "Halo", violet, 0.55, 1.3, 0.07, 0.8, 0.4, 0.8);
  auto g = Glitter({1, 0.85f, 1, 1}, 0.7);
  g.emissionRate = 24;
  auto* b = AddBurst(sc, root, "Glitter", g, 8);
  // About 29 particles (24 per second for 1.2 s) follow the first 8. Emission stops 0.8 s before
  // the root's 2 s are over, which leaves the last ones time to fade.
  b->emitFor = 1.2;
  return root;
}

// A hollow ball: a pale ghostly rim that breathes twice.
GameObject* HollowBall(Scene& sc, GameObject* p) {
  GameObject* root = EffectRoot(sc, p, "ParticleEffect_10015", 1.6f, SE::none);
  // Duration and repeat are both 0.8 s, so the root's 1.6 s hold exactly two breaths of the rim.
  AddRing(sc, root, "Rim", {0.75f, 0.85f, 1, 0.9f}, 0.45, 0.75, 0.06, 0.8, 0, 0.8);
  AddRing(sc, root, "Mist", {0.4f, 0.5f, 0.9f, 0.45f}, 0.3, 1.4, 0, 0.8, 0.2, 0.8);
  auto g = Glitter({0.8f, 0.9f, 1, 0.6f}, 0.5);
  g.startSize = 0.22;
  AddBurst(sc, root, "Motes", g, 12, 0.1);
  return root;
}

// ---- interface effects (UI units of the 1080×1920 reference screen) ----

GameObject* UiObject(Scene& sc, GameObject* parent, const std::string& name, plat::Vec2 size) {
  // The base of the interface objects. An empty size is passed where a later step supplies it:
  // AddImage takes the picture's size, and Stretch fits the object to its parent.
  GameObject* go = sc.CreateObject(name, parent);
  go->AddComponent<plat::RectTransform>()->sizeDelta = size;
  return go;
}
// Sizes the object to the sprite, so a size given to UiObject before does not last. Where the
// given size has to hold, as in ProtectLight and Toast, the sprite is assigned directly instead.
EffectImage* AddImage(GameObject* go, const std::shared_ptr<plat::Sprite>& sprite) {
  auto* img = go->AddComponent<EffectImage>();
  img->raycastTarget = false;
  img->SetSpriteNative(sprite);
  return img;
}
std::shared_ptr<plat::Sprite> Part(const std::string& name) {
  return EffectArt::Find("UI/UIEffect/Parts", name);
}
// Effects never catch the pointer: taps go to the screens beneath.
plat::CanvasGroup* PassThroughGroup(GameObject* go) {
  auto* cg = go->AddComponent<plat::CanvasGroup>();
  cg->interactable = false;
  cg->blocksRaycasts = false;
  return cg;
}

// The words of the combo banners, in the profile's language when the effect is made.
constexpr int kComboText = 12001, kAllComboText = 12139;

// Makes an effect that plays a sheet of frames. T must have `spriteList` and `image`. The number
// of `type` gives both the object's name and the path of the sheet, so the art has to be filed
// under the same number.
template <class T>
GameObject* FrameEffect(Scene& sc, GameObject* p, UIEffectType type) {
  std::string n = std::to_string(int(type));
  GameObject* go = UiObject(sc, p, "UIEffect_" + n, {100, 100});
  PassThroughGroup(go);
  auto* ctl = go->AddComponent<T>();
  std::string sheet = "UI/UIEffect/UIEffect_" + n;
  // ComboShow's frames contain words, so its sheet lies one level deeper, under the text of the
  // profile's language.
  if (type == UIEffectType::ComboShow) sheet += "/" + LocalDataMgr::GetLanguageText(kComboText);
  for (auto& e : EffectArt::Sheet(sheet)) ctl->spriteList.push_back(e.sprite);
  // The first frame is shown at once. An empty sheet yields a null sprite here, because calling
  // front() on an empty vector is undefined.
  auto* img = AddImage(go, ctl->spriteList.empty() ? nullptr : ctl->spriteList.front());
  ctl->image = std::static_pointer_cast<plat::Image>(img->shared_from_this());
  return go;
}

// Turns the raw pointer from AddComponent into a weak handle, so a controller does not keep its
// parts alive. Naming a base class, as in Handle<plat::Image>(word), gives a handle of that base
// type. The component must already be owned by a shared_ptr, or shared_from_this throws.
template <class T>
std::weak_ptr<T> Handle(T* c) {
  return std::static_pointer_cast<T>(c->shared_from_this());
}

plat::Text* AddText(GameObject* go, double size, Color color) {
  auto* t = go->AddComponent<plat::Text>();
  t->fontSize = size;
  t->color = color;
  t->bold = true;
  t->outline = 3;
  t->outlineColor = {0.18f, 0.08f, 0.02f, 1};
  t->shadow = true;
  return t;
}

// Rays is created before Word because later siblings are drawn on top, which keeps the word
// readable.
GameObject* AllCombo(Scene& sc, GameObject* p) {
  GameObject* go = UiObject(sc, p, "UIEffect_10000", {760, 420});
  PassThroughGroup(go);
  auto* ctl = go->AddComponent<UIEffect_AllCombo>();
  AddImage(UiObject(sc, go, "Rays", {}), Part("AllComboRays"));
  auto* word = AddImage(UiObject(sc, go, "Word", {}),
                        EffectArt::Find("UI/UIEffect/AllComboWord/" +
                                            LocalDataMgr::GetLanguageText(kAllComboText),
                                        "AllComboWord"));
  ctl->image = Handle<plat::Image>(word);
  GameObject* anchor = UiObject(sc, go, "pos_ball", {10, 10});
  anchor->GetComponent<plat::RectTransform>()->anchoredPosition = {0, -170};
  ctl->pos_ball = anchor->GetComponentHandle<plat::RectTransform>();
  // The sparkles live on the table plane, under the banner's anchor.
  GameObject* lizi = sc.CreateObject("pos_lizi", go);
  auto g = Glitter({1, 0.9f, 0.5f, 1}, 2.5);
  // 40 per second for 3 s makes about 120 sparkles on top of the burst of 30.
  g.emissionRate = 40;
  g.direction = 90;
  g.spread = 70;
  g.speedMax = 2.5;
  auto* b = lizi->AddComponent<EffectBurst>(g, NextSeed());
  b->burst = 30;
  b->emitFor = 3;
  b->sortingOrder = 60;
  // The ring sits on the same object as the burst, not on a child as AddRing would make it, so the
  // one handle `pos_lizi` covers both.
  auto* ring = lizi->AddComponent<EffectRing>();
  ring->color = {1, 0.8f, 0.3f, 0.9f};
  ring->startRadius = 0.5;
  ring->endRadius = 4;
  ring->width = 0.15;
  ring->duration = 0.9;
  ring->repeat = 1.0;
  ctl->pos_lizi = lizi->handle();
  return go;
}

GameObject* ProtectLight(Scene& sc, GameObject* p) {
  GameObject* go = UiObject(sc, p, "UIEffect_10003", {120, 120});
  PassThroughGroup(go);
  auto* ctl = go->AddComponent<UIEffect_MainBallProtectLight>();
  auto* img = go->AddComponent<EffectImage>();
  img->raycastTarget = false;
  img->sprite = Part("ProtectLight");  // drawn at the effect's size, not the picture's
  ctl->image = Handle<plat::Image>(img);
  return go;
}

// The look of the reward texts that pop up over a pot ("+10").
plat::Text* RewardText(GameObject* go) { return AddText(go, 64, {1, 0.86f, 0.35f, 1}); }

GameObject* TextEffect(Scene& sc, GameObject* p) {
  GameObject* go = UiObject(sc, p, "UIEffect_10005", {600, 110});
  auto* cg = PassThroughGroup(go);
  auto* ctl = go->AddComponent<UIEffect_Text>();
  // Keep this on RewardText: BuildSceneParts prepares the glyphs through the same helper, and a
  // different size or style here would no longer match them.
  auto* t = RewardText(go);
  ctl->cg = Handle(cg);
  ctl->text_content = Handle(t);
  return go;
}

GameObject* GoldPrompt(Scene& sc, GameObject* p) {
  GameObject* go = UiObject(sc, p, "UIEffect_10007", {600, 130});
  auto* cg = PassThroughGroup(go);
  auto* row = go->AddComponent<plat::HorizontalLayoutGroup>();
  // The row lays out its children in the order they were created, coin first and then the count,
  // and centres them as a group.
  row->centre = true;
  row->spacing = 10;
  auto* ctl = go->AddComponent<UIEffect_GoldPrompt>();
  auto* coin = AddImage(UiObject(sc, go, "Coin", {}), Part("Coin"));
  GameObject* count = UiObject(sc, go, "Count", {0, 96});
  count->AddComponent<plat::Text>();
  count->AddComponent<plat::HorizontalLayoutGroup>();
  auto* ui = count->AddComponent<UIText>();
  ctl->cg = Handle(cg);
  ctl->uiText = Handle(ui);
  ctl->image = Handle<plat::Image>(coin);
  return go;
}

// Shared by the effects that show an icon beside a number. T must have `cg`, `rect`, `text_count`
// and `image`; `icon` is the name of a picture among the effect parts.
template <class T>
GameObject* CountEffect(Scene& sc, GameObject* p, UIEffectType type, const char* icon,
                        Color textColor) {
  GameObject* go = UiObject(sc, p, "UIEffect_" + std::to_string(int(type)), {320, 120});
  auto* cg = PassThroughGroup(go);
  auto* row = go->AddComponent<plat::HorizontalLayoutGroup>();
  row->centre = true;
  row->spacing = 8;
  auto* ctl = go->AddComponent<T>();
  auto* img = AddImage(UiObject(sc, go, "Icon", {}), Part(icon));
  GameObject* count = UiObject(sc, go, "Count", {130, 100});
  auto* t = AddText(count, 60, textColor);
  // The count's box has a fixed width of 130, so left alignment keeps the number close to the icon
  // however few digits it has.
  t->align = plat::TextAlign::Left;
  ctl->cg = Handle(cg);
  ctl->rect = go->GetComponentHandle<plat::RectTransform>();
  ctl->text_count = Handle(t);
  ctl->image = Handle<plat::Image>(img);
  return go;
}

GameObject* CrownFly(Scene& sc, GameObject* p) {
  return FrameEffect<UIEffect_CrownFlyChest>(sc, p, UIEffectType::CrownFlyChest);
}

GameObject* Toast(Scene& sc, GameObject* p) {
  GameObject* go = UiObject(sc, p, "PromptSlot", {820, 124});
  auto* cg = PassThroughGroup(go);
  auto* back = go->AddComponent<EffectImage>();
  back->raycastTarget = false;
  back->sprite = Part("ToastBacking");
  // Slicing keeps the corners of the backing undistorted when the toast's size differs from the
  // picture's.
  back->type = plat::Image::Type::Sliced;
  back->sliceScale = 1;
  auto* slot = go->AddComponent<PromptSlot>();
  GameObject* label = UiObject(sc, go, "Text", {-70, -24});
  label->GetComponent<plat::RectTransform>()->Stretch();
  // On a stretched rectangle sizeDelta is relative to the parent, so negative values are margins:
  // 820 - 70 = 750 wide and 124 - 24 = 100 high. It is set after Stretch so that it applies to the
  // stretched anchors.
  label->GetComponent<plat::RectTransform>()->sizeDelta = {-70, -24};
  auto* t = label->AddComponent<plat::Text>();
  t->fontSize = 40;
  t->color = {1, 0.97f, 0.9f, 1};
  t->wrap = true;
  t->shadow = true;
  slot->text_info = Handle(t);
  slot->rect = go->GetComponentHandle<plat::RectTransform>();
  slot->cg = Handle(cg);
  return go;
}

// Comes with zero size and no sprite; the code that creates a glyph has to set both.
GameObject* GlyphImage(Scene& sc, GameObject* p) {
  GameObject* go = UiObject(sc, p, "UITextImage", {0, 0});
  go->AddComponent<EffectImage>()->raycastTarget = false;
  return go;
}

void Reg(const std::string& path, plat::TemplateRegistry::Factory f) {
  plat::TemplateRegistry::Register(path, std::move(f));
}
// Paths come from EffectMgr's own functions, so the keys registered here cannot drift from those
// it builds for the same type.
std::string PPath(ParticleEffectType t) { return EffectMgr::ParticleTemplatePath(t); }
std::string UPath(UIEffectType t) { return EffectMgr::UITemplatePath(t); }

}  // namespace

void EffectTemplates::RegisterAll() {
  using P = ParticleEffectType;
  Color gold{1, 0.85f, 0.4f, 1}, amber{1, 0.5f, 0.12f, 1};
  // Captures by value because the factory outlives this call; references to `gold` and `amber`
  // would dangle.
  Reg(PPath(P::Goal), [=](Scene& s, GameObject* p) {
    return Goal(s, p, gold, amber, "ParticleEffect_10000");
  });
  Reg(PPath(P::Goal_Special), [](Scene& s, GameObject* p) {
    return Goal(s, p, {0.6f, 0.9f, 1, 1}, {0.7f, 0.3f, 1, 1}, "ParticleEffect_10001");
  });
  // The three landing areas differ in colour, coin sound and object name alone; the shape and
  // timing are all in Area.
  Reg(PPath(P::Area0), [](Scene& s, GameObject* p) {
    return Area(s, p, {1, 0.85f, 0.25f, 1}, SE::yellowcoin, "ParticleEffect_10010");
  });
  Reg(PPath(P::Area1), [](Scene& s, GameObject* p) {
    return Area(s, p, {1, 0.35f, 0.3f, 1}, SE::redcoin, "ParticleEffect_10011");
  });
  Reg(PPath(P::Area2), [](Scene& s, GameObject* p) {
    return Area(s, p, {0.35f, 0.65f, 1, 1}, SE::bluecoin, "ParticleEffect_10012");
  });
  // These functions already have the factory's signature and are passed as they are. Builders that
  // need more arguments are wrapped in a lambda.
  Reg(PPath(P::BallSelect), BallSelect);
  Reg(PPath(P::SpecialBall), SpecialBall);
  Reg(PPath(P::HollowBall), HollowBall);

  using U = UIEffectType;
  Reg(UPath(U::AllCombo), AllCombo);
  Reg(UPath(U::ComboShow), [](Scene& s, GameObject* p) {
    return FrameEffect<UIEffect_ComboShow>(s, p, U::ComboShow);
  });
  Reg(UPath(U::ComboInterrupt), [](Scene& s, GameObject* p) {
    return FrameEffect<UIEffect_ComboInterrupt>(s, p, U::ComboInterrupt);
  });
  Reg(UPath(U::MainBallProtectLight), ProtectLight);
  Reg(UPath(U::ClickBall), [](Scene& s, GameObject* p) {
    return FrameEffect<UIEffect_ClickBall>(s, p, U::ClickBall);
  });
  Reg(UPath(U::Text), TextEffect);
  Reg(UPath(U::BallShow), [](Scene& s, GameObject* p) {
    return FrameEffect<UIEffect_BallShow>(s, p, U::BallShow);
  });
  Reg(UPath(U::GoldPrompt), GoldPrompt);
  Reg(UPath(U::UsePhy), [](Scene& s, GameObject* p) {
    return CountEffect<UIEffect_UsePhy>(s, p, U::UsePhy, "Energy", {0.7f, 1, 0.55f, 1});
  });
  Reg(UPath(U::AddItem_LengtheningLine), [](Scene& s, GameObject* p) {
    return CountEffect<UIEffect_AddItem_LengtheningLine>(s, p, U::AddItem_LengtheningLine,
                                                         "AimLine", Color::White());
  });
  Reg(UPath(U::AddItem_RegretBall), [](Scene& s, GameObject* p) {
    return CountEffect<UIEffect_AddItem_RegretBall>(s, p, U::AddItem_RegretBall, "RegretBall",
                                                    Color::White());
  });
  Reg(UPath(U::AddItem_MoveMainBall), [](Scene& s, GameObject* p) {
    return CountEffect<UIEffect_AddItem_MoveMainBall>(s, p, U::AddItem_MoveMainBall,
                                                      "MoveMainBall", Color::White());
  });
  Reg(UPath(U::CrownFlyChest), CrownFly);

  Reg("Prefabs/Prompt/PromptSlot", Toast);
  Reg("Prefabs/UIText/UITextImage", GlyphImage);
}

// Without a canvas just the manager and the particle container are made: `prompt` stays null and
// the manager's interface container is left unset, so callers must allow for both.
EffectTemplates::Parts EffectTemplates::BuildSceneParts(Scene& scene, GameObject* mgrs,
                                                        GameObject* canvas) {
  Parts out;
  GameObject* particles = scene.CreateObject("ParticleEffects");
  GameObject* mgrObj = scene.CreateObject("EffectMgr", mgrs);
  out.effectMgr = mgrObj->AddComponent<EffectMgr>();
  out.effectMgr->particleEffectContainer = particles->handle();
  if (canvas) {
    // The reward texts' glyphs and fonts are made in the first frames drawn, not in a pot's.
    GameObject* ready = UiObject(scene, canvas, "RewardTextsReady", {600, 110});
    // Covers the plus sign and the ten digits, which is what a text such as "+10" needs. A reward
    // text with other characters needs them added here.
    RewardText(ready)->prepared = "+0123456789";
    GameObject* ui = UiObject(scene, canvas, "UIEffects", {});
    ui->GetComponent<plat::RectTransform>()->Stretch();
    out.effectMgr->uiEffectContainer = ui->handle();
    // Created after "UIEffects", since the order of siblings is what puts toasts over effects.
    GameObject* prompt = UiObject(scene, canvas, "Prompt", {});
    prompt->GetComponent<plat::RectTransform>()->Stretch();
    out.prompt = prompt->AddComponent<Prompt>();
    prompt->AddComponent<SaveProblemNotice>();
  }
  return out;
}
