/*
 * Assembles the aiming controls as scene objects and wires them together through weak handles.
 * Build finds or makes the cue controller, then adds the trajectory preview, the touch area, the
 * cue holder, the world lines, the power bar and, given a window body, the spin picker. The cue,
 * the bar and the picker share one view object, through which they reach the play screen. The
 * order matters: the bar needs the holder's canvas group, the picker needs the bar, and the aim
 * line is updated last.
 */
#include "aiming/AimingUI.h"

#include "aiming/AimLineCtl.h"
#include "aiming/APW_AimingPointCtl.h"
#include "aiming/BendLineCtl.h"
#include "aiming/ClubsCtl.h"
#include "aiming/ClubsTemplates.h"
#include "aiming/GP_PowCtl.h"
#include "aiming/GhostBall.h"
#include "aiming/PhysicsSimulate.h"
#include "aiming/PowBarArt.h"
#include "aiming/PowSlider.h"
#include "aiming/PreviewAimingView.h"
#include "aiming/SpinBallArt.h"
#include "aiming/TouchDrag.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/GeneratedArt.h"
#include "platform/store/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerListener.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using plat::Color;
using plat::GameObject;
using plat::RectTransform;
using plat::Vec2;

namespace {

// The scene owns the new object; the returned pointer serves for wiring during the build. Callers
// that pass an empty size stretch the element to its parent afterwards.
RectTransform* Rect(plat::Scene& s, GameObject* parent, const std::string& name, Vec2 size,
                    Vec2 pos = {}) {
  GameObject* o = s.CreateObject(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->anchoredPosition = pos;
  return rt;
}

// Only a picture made with `catches` takes the pointer, so decoration laid over a control does not
// swallow its presses.
plat::Image* Picture(plat::Scene& s, GameObject* parent, const std::string& name, Vec2 size,
                     Vec2 pos, Color color, double corner, bool catches) {
  RectTransform* rt = Rect(s, parent, name, size, pos);
  auto* image = rt->gameObject().AddComponent<plat::Image>();
  image->color = color;
  image->cornerRadius = corner;
  image->raycastTarget = catches;
  return image;
}

ClubsCtl* FindOrMakeClubs(plat::Scene& scene, GameObject* panel) {
  // An existing controller is used wherever it sits in the scene; the panel matters only for the
  // fallback below.
  if (ClubsCtl* c = ClubsCtl::Instance()) return c;
  plat::Log::Warning("AimingUI: the scene has no cue controller; one is made on the panel");
  return scene.CreateObject("ClubsCtl", panel)->AddComponent<ClubsCtl>();
}

// The table touch area on the cue controller's object, and the cue's own touch source.
TouchDrag* BuildTouch(plat::Scene& scene, ClubsCtl* cue) {
  GameObject& obj = cue->gameObject();
  // The scene builder may have made this object with the controller alone, so the rectangle and
  // the drag component are each added only when absent.
  auto* rt = obj.GetComponent<RectTransform>();
  if (!rt) rt = obj.AddComponent<RectTransform>();
  rt->Stretch();
  RectTransform* area = Rect(scene, &obj, "TableTouchArea", {});
  area->Stretch();
  auto* catcher = area->gameObject().AddComponent<plat::Image>();
  // Fully transparent, yet still an image, so that a press on the bare table has something to hit.
  catcher->color = {0, 0, 0, 0};
  auto* touch = obj.GetComponent<TouchDrag>();
  if (!touch) touch = obj.AddComponent<TouchDrag>();
  touch->clubsCtl = obj.GetComponentHandle<ClubsCtl>();
  return touch;
}

// The screen-space cue holder; its pivot sits on the cue ball, the cue hangs below it. It lies
// in a clip the cue controller fits to the table's rows (the whole panel until then).
void BuildHolder(plat::Scene& scene, GameObject* panel, ClubsCtl* cue) {
  RectTransform* clip = Rect(scene, panel, "ClubsClip", {});
  clip->Stretch();
  clip->gameObject().AddComponent<plat::RectMask>();
  cue->clubsClip = clip->gameObject().GetComponentHandle<RectTransform>();
  RectTransform* holder = Rect(scene, &clip->gameObject(), "Clubs", {40, ClubsTemplates::kLength});
  // The holder turns about its pivot, so with the pivot on the cue ball a rotation swings the cue
  // around the ball.
  holder->pivot = {0.5, GP_PowCtl::kRestPivot};
  // Presses that land on the cue pass through to the touch area.
  holder->gameObject().AddComponent<plat::CanvasGroup>()->blocksRaycasts = false;
  RectTransform* container = Rect(scene, &holder->gameObject(), "ClubsContainer", {});
  container->Stretch();
  cue->clubs = holder->gameObject().GetComponentHandle<RectTransform>();
  cue->clubsContainer = container->gameObject().handle();
  // Called once both handles above are set, so that the sprite update can find its container.
  cue->UpdateUI_ClubsSprite();
}

void BuildWorldVisuals(plat::Scene& scene, ClubsCtl* cue, plat::Renderer* r) {
  // Without a renderer the texture is null, which AimLineCtl::Create accepts.
  auto dash = r ? plat::GeneratedArt::Dash(*r) : nullptr;
  GameObject* main = scene.CreateObject("AimLine");
  AimLineCtl::Create(*main, dash, {1, 1, 1, 0.95f}, {1, 1, 1, 0.7f}, 0.14);
  cue->aimLineCtl = main->GetComponentHandle<AimLineCtl>();
  GameObject* incidence = scene.CreateObject("IncidenceLine");
  // The end colour has zero alpha, so this line fades out along its length, while the main one
  // only drops from 0.95 to 0.7.
  AimLineCtl::Create(*incidence, dash, {1, 1, 1, 0.9f}, {1, 1, 1, 0}, 0.14);
  cue->auxiliaryLine_incidence = incidence->GetComponentHandle<AimLineCtl>();
  // This is the line's own flag: it disables the renderer and leaves the object active. The ghost
  // ball below is hidden by deactivating its whole object.
  incidence->GetComponent<AimLineCtl>()->SetActive(false);
  GameObject* ghost = scene.CreateObject("AuxiliarySphere");
  auto* g = ghost->AddComponent<GhostBall>();
  g->clubsCtl = cue->gameObject().GetComponentHandle<ClubsCtl>();
  // One above the order of 5 that AimLineCtl::Create gives the lines, so the ball is drawn over
  // them.
  g->sortingOrder = 6;
  ghost->SetActive(false);
  cue->auxiliary_sphere = ghost->handle();
}

// The trajectory preview on "Mgrs/PhysicsSimulate" and its line (PreviewAimingView asks it).
void BuildPreview(plat::Scene& scene, plat::Renderer* r) {
  GameObject* mgrs = scene.Find("Mgrs");
  // Existing objects are reused. The fallback names have to add up to the path in kPath, or a
  // later search for the simulator by that path would miss it.
  if (!mgrs) mgrs = scene.CreateObject("Mgrs");
  GameObject* obj = scene.Find(PhysicsSimulate::kPath);
  if (!obj) obj = scene.CreateObject("PhysicsSimulate", mgrs);
  auto* sim = obj->GetComponent<PhysicsSimulate>();
  if (!sim) sim = obj->AddComponent<PhysicsSimulate>();
  GameObject* lineObj = scene.CreateObject("BendLine");
  BendLineCtl::Create(*lineObj, r ? plat::GeneratedArt::Dash(*r) : nullptr);
  sim->bendLine = lineObj->GetComponentHandle<BendLineCtl>();
}

GP_PowCtl* BuildPowerBar(plat::Scene& scene, GameObject* panel, plat::Renderer* r,
                         const std::shared_ptr<AimingView>& view, RectTransform** rootOut) {
  RectTransform* root = Rect(scene, panel, "GP_PowCtl", {AimingUI::kBarWidth, AimingUI::kBarHeight},
                             {-40, -120});
  // Anchor and pivot are both the middle of the right edge, so the position {-40, -120} leaves 40
  // units to the panel's edge and puts the bar's centre 120 below the middle. With a height of 900
  // it reaches from 330 above the middle to 570 below it.
  root->SetAnchors({1, 0.5}, {1, 0.5}, {1, 0.5});
  *rootOut = root;
  GameObject* rootObj = &root->gameObject();
  RectTransform* sliderRt = Rect(scene, rootObj, "Slider", {});
  sliderRt->Stretch();
  GameObject* sliderObj = &sliderRt->gameObject();
  // A wooden rest with a felt groove; the groove shows the power as heat and, while held, a
  // wash of the label's colour (the tinted background).
  plat::Image* rest = Picture(scene, sliderObj, "Rest", {}, {}, {0.05f, 0.08f, 0.16f, 0.55f},
                              30, true);
  // Of the bar's three pictures this is the one that takes the pointer; Back and Heat lie over it
  // and let presses through.
  rest->rectTransform()->Stretch();
  if (r) {
    rest->sprite = PowBarArt::Rest(*r);
    // A white tint leaves the colours of the drawn art as they are.
    rest->color = Color::White();
    rest->cornerRadius = 0;
  }
  const Vec2 groove{-2 * PowBarArt::kInset, -2 * PowBarArt::kInset};
  plat::Image* back = Picture(scene, sliderObj, "Back", {}, {}, {1, 1, 1, 0}, 20, false);
  back->rectTransform()->Stretch();
  // Set after Stretch, because on a stretched element sizeDelta is the difference from the
  // parent's size. Minus twice the inset leaves one inset free on each side.
  back->rectTransform()->sizeDelta = groove;
  plat::Image* heat = Picture(scene, sliderObj, "Heat", {}, {}, {1, 1, 1, 0.25f}, 20, false);
  heat->rectTransform()->Stretch();
  heat->rectTransform()->sizeDelta = groove;
  heat->type = plat::Image::Type::Filled;
  heat->fillMethod = plat::Image::FillMethod::Vertical;
  heat->fillOrigin = false;  // from the top, where a pull starts
  heat->fillAmount = 0;
  if (r) {
    heat->sprite = PowBarArt::Heat(*r);
    heat->color = Color::White();
  }
  RectTransform* holder = Rect(scene, sliderObj, "ClubsHolder", {40, ClubsTemplates::kLength});
  // The third value is the pivot: the small cue hangs by its top end from the middle of the bar's
  // upper edge, 20 units down.
  holder->SetAnchors({0.5, 1}, {0.5, 1}, {0.5, 1});
  holder->anchoredPosition = {0, -20};
  RectTransform* container = Rect(scene, &holder->gameObject(), "ClubsContainer", {});
  container->Stretch();
  auto* slider = sliderObj->AddComponent<PowSlider>();
  slider->direction = plat::Slider::Direction::TopToBottom;
  // The slider keeps the listener, so the image is held weakly and a change of value after it is
  // gone does nothing.
  std::weak_ptr<plat::Image> weakHeat = heat->gameObject().GetComponentHandle<plat::Image>();
  slider->AddListener([weakHeat](double v) {
    if (auto h = weakHeat.lock()) h->fillAmount = v;
  });
  // The value in large bold figures with a dark outline, readable over the table and the HUD.
  auto* label = rootObj->scene().CreateObject("PowValue", rootObj)->AddComponent<RectTransform>();
  label->sizeDelta = {240, 80};
  // The pivot is the label's bottom edge, so the figures stand 10 units above the bar and stay
  // clear of the groove.
  label->SetAnchors({0.5, 1}, {0.5, 1}, {0.5, 0});
  label->anchoredPosition = {0, 10};
  auto* text = label->gameObject().AddComponent<plat::Text>();
  text->fontSize = 58;
  text->bold = true;
  text->outline = 4;
  text->outlineColor = {0.03f, 0.04f, 0.06f, 1};
  text->shadow = true;
  text->raycastTarget = false;

  auto* pow = rootObj->AddComponent<GP_PowCtl>();
  pow->slider_pow = sliderObj->GetComponentHandle<PowSlider>();
  pow->clubs = holder->gameObject().GetComponentHandle<RectTransform>();
  pow->clubsContainer = container->gameObject().handle();
  pow->image_back = back->gameObject().GetComponentHandle<plat::Image>();
  pow->text_powValue = label->gameObject().GetComponentHandle<plat::Text>();
  // Records the groove's colour before any tint, here white with zero alpha.
  pow->oldColor = back->color;
  pow->view = view;
  std::weak_ptr<GP_PowCtl> weak = rootObj->GetComponentHandle<GP_PowCtl>();
  // Slider and bar point at each other, both weakly, so neither keeps the other alive.
  slider->powCtl = weak;
  // Follows the handle assignments for the same reason as in BuildHolder.
  pow->UpdateUI_ClubsSprite();
  return pow;
}

APW_AimingPointCtl* BuildPicker(plat::Scene& scene, GameObject* body, GP_PowCtl* pow,
                                plat::Renderer* r, const std::shared_ptr<AimingView>& view) {
  RectTransform* root = Rect(scene, body, "APW_AimingPointCtl", {});
  root->Stretch();
  const double size = AimingUI::kPickerSize;
  GameObject* rootObj = &root->gameObject();
  // A corner radius of half the size, 420 / 2 = 210, turns the square into a circle when there is
  // no drawn art.
  plat::Image* ball = Picture(scene, rootObj, "Sprite", {size, size}, {}, {0.97f, 0.97f, 0.94f, 1},
                              size / 2, true);
  GameObject* ballObj = &ball->gameObject();
  // The lit cue ball carries its own crosshair and the rings at the centre and at the spin
  // limit, which help the player judge the offset.
  plat::Image* red = Picture(scene, ballObj, "RedPoint", {52, 52}, {}, {0.9f, 0.08f, 0.1f, 1},
                             26, false);
  if (r) {
    ball->sprite = SpinBallArt::Ball(*r);
    ball->color = Color::White();
    ball->cornerRadius = 0;
    red->sprite = SpinBallArt::Point(*r);
    red->color = Color::White();
    red->cornerRadius = 0;
  }
  auto* ctl = rootObj->AddComponent<APW_AimingPointCtl>();
  ctl->rect_sprite = ballObj->GetComponentHandle<RectTransform>();
  ctl->rect_redPoint = red->gameObject().GetComponentHandle<RectTransform>();
  // Awake derives this radius from the picture, but finds none if it runs inside AddComponent,
  // before rect_sprite is set. Left at 0, the radius would pin the red point to the centre.
  ctl->redPointMaxDistance = APW_AimingPointCtl::kMaxNormalised * size / 2;
  // Without a bar the handle stays empty and Confirm previews at half power.
  if (pow) ctl->powCtl = pow->gameObject().GetComponentHandle<GP_PowCtl>();
  ctl->view = view;
  std::weak_ptr<APW_AimingPointCtl> weak = rootObj->GetComponentHandle<APW_AimingPointCtl>();
  auto* listener = ballObj->AddComponent<plat::PointerListener>();
  // The handlers only switch the drag on and off, and hold the controller weakly because the
  // listener sits on another object.
  listener->onDown = [weak](const plat::PointerEvent&) {
    if (auto c = weak.lock()) c->OnPress();
  };
  listener->onUp = [weak](const plat::PointerEvent&) {
    if (auto c = weak.lock()) c->OnRelease();
  };
  // Nothing to do here: the controller's Update reads the pointer itself while the press is held.
  listener->onDrag = [](const plat::PointerEvent&) {};
  return ctl;
}

}  // namespace

AimingUI::Parts AimingUI::Build(plat::Scene& scene, GameObject* panel, GameObject* spinWindowBody,
                                plat::Renderer* renderer, std::shared_ptr<AimingView> view) {
  Parts parts;
  // The returned parts are then all null or empty, and nothing has been added to the scene.
  if (!panel) {
    plat::Log::Error("AimingUI.Build: no play screen to build the aiming controls on");
    return parts;
  }
  // Comes before the holder and the bar, so the templates are registered when those two update
  // their cue sprites.
  ClubsTemplates::Register();
  ClubsCtl* cue = FindOrMakeClubs(scene, panel);
  // Settled once, before anything is wired, so that the cue, the bar and the picker get the same
  // view even when the caller passes none.
  if (!view) view = PreviewAimingView::Make();
  BuildPreview(scene, renderer);
  cue->view = view;
  parts.clubsCtl = cue;
  parts.touchDrag = BuildTouch(scene, cue);
  BuildHolder(scene, panel, cue);
  BuildWorldVisuals(scene, cue, renderer);
  // Built after the cue holder, so the bar lies over the table cue in the panel.
  parts.powCtl = BuildPowerBar(scene, panel, renderer, view, &parts.powBar);
  parts.powCtlHandle = parts.powCtl->gameObject().GetComponentHandle<GP_PowCtl>();
  // Hands the bar the canvas group that BuildHolder put on the table cue, or an empty handle if
  // that holder cannot be locked.
  if (GP_PowCtl* pow = parts.powCtl)
    pow->tableClubsGroup = cue->clubs.lock()
                               ? cue->clubs.lock()->gameObject().GetComponentHandle<plat::CanvasGroup>()
                               : std::weak_ptr<plat::CanvasGroup>{};
  // Without a window body both picker members stay empty, and the other controls work without it.
  if (spinWindowBody) {
    parts.aimingPointCtl = BuildPicker(scene, spinWindowBody, parts.powCtl, renderer, view);
    parts.aimingPointCtlHandle =
        parts.aimingPointCtl->gameObject().GetComponentHandle<APW_AimingPointCtl>();
  }
  // By now the lines, the ghost ball and the view are attached, so this first update has
  // everything it draws with.
  cue->UpdateAimLine();
  return parts;
}
