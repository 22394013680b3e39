/*
 * Builds the play screen's controls in code and keeps them in step with the game. Fill creates the
 * widgets and stores weak handles to them; button and toggle handlers pass requests to the game,
 * the windows or a reward ad. Events registered in Awake bring the results back, and Update runs
 * what takes time: number count-ups, the banner's timeout and the flash of the lives plate. A shot
 * makes the whole panel unresponsive from Pow until AreaPlayEnd or ClearCheckpoint. Toggles are
 * corrected through SetIsOnWithoutNotify, so that a correction does not run their handlers again.
 */
#include "screens/GamePanel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/Tools.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TouchPad.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "progress/UserDataMgr.h"
#include "screens/CountFrame.h"
#include "screens/GP_AimingPointWindow.h"
#include "screens/GP_NormalModeFrame.h"
#include "screens/HandleOf.h"
#include "screens/HeroCheckpointInfoWindow.h"
#include "screens/LanguageText.h"
#include "screens/TextIds.h"
#include "screens/RewardAd.h"
#include "screens/UIMgr.h"
#include "scoring/RoundMgr.h"
#include "tableplay/AdsMgr.h"
#include "tableplay/GameMgr.h"
#include "tableplay/LatentBallCtl.h"
#include "tableplay/MainBallCtl.h"
#include "tableplay/TableCtl.h"
#include "tableplay/AreaCtl.h"
#include "leveldata/LocalDataMgr.h"
#include "screens/GP_HeroModeFrame.h"
#include "screens/GP_ScoreGuideFrame.h"
#include "screens/SeeLatentBallWindow.h"
#include "screens/BuyClubsWindow.h"
#include "screens/SetWindow.h"
#include "screens/AreaInfoWindow.h"
#include "screens/UseLengtheningLineWindow.h"
#include "screens/UIMgr.h"
#include "tableplay/MainCamera.h"
#include "tableplay/TableTemplate.h"
#include "aiming/AimingUI.h"
#include "aiming/SpinBallArt.h"
#include "presentation/AudioMgr.h"
#include "presentation/UIEffect_MainDrag.h"

using plat::Color;
using plat::UiStyle;
using plat::Vec2;

namespace {

constexpr Color kBar{0.03f, 0.06f, 0.11f, 0.72f};
constexpr Color kHeart = Color::Bytes(232, 72, 84);
// Seconds the lives plate takes to fade from red back to its normal colour.
constexpr double kHurtTime = 0.8;
// The HUD lives in the bands above and below the table: the top row and the banner line
// below it (distances from the top), the aids row (from the bottom).
constexpr double kTopRowY = 68, kBannerY = 158;
// The corner buttons below the settings button.
constexpr double kSecondRowDy = 104;
// Seconds a banner stays up before Update hides it.
constexpr double kBannerTime = 3.5;

// A rounded translucent plate behind HUD texts.
plat::Image* Plate(plat::UiBuilder& b, plat::GameObject* parent, const std::string& name,
                   Vec2 size, Vec2 pos) {
  plat::Image* img = b.MakeImage(parent, name, size, pos, nullptr, kBar);
  // Half the height makes the short ends full half circles, so an 84 unit high plate gets a radius
  // of 42.
  img->cornerRadius = size.y / 2;
  img->raycastTarget = false;
  return img;
}

plat::Image* Disc(plat::UiBuilder& b, plat::GameObject* parent, const std::string& name,
                  double d, Vec2 pos, Color c) {
  plat::Image* img = b.MakeImage(parent, name, {d, d}, pos, nullptr, c);
  img->cornerRadius = d / 2;
  // Discs are decoration by default and let presses through; a caller that wants touches has to
  // switch this back on, as the spin picture does.
  img->raycastTarget = false;
  return img;
}

// A round aid control with its caption and stock badges; returns its object.
plat::GameObject* AidControl(plat::UiBuilder& b, plat::GameObject* parent,
                             const std::string& name, const std::string& glyph,
                             int captionId, Vec2 pos, CountFrame** frame) {
  // The face is the pressable part and the object returned, so the caller adds its Toggle or
  // Button there. The rim, count disc and ad badge are kept from taking presses.
  plat::Image* face = b.MakeImage(parent, name, {132, 132}, pos, nullptr, UiStyle::Navy);
  face->cornerRadius = 66;
  plat::GameObject* o = &face->gameObject();
  Disc(b, o, "Rim", 120, {}, Color{1, 1, 1, 0.10f});
  b.MakeText(o, "Glyph", glyph, {132, 80}, {0, 12}, 54, UiStyle::GoldLight)->bold = true;
  plat::Text* cap = b.MakeText(o, "Caption", "", {160, 40}, {0, -38}, 24, UiStyle::Cream);
  cap->bold = true;
  LanguageText::Bind(cap, captionId);

  auto* cf = o->AddComponent<CountFrame>();
  plat::Image* count = Disc(b, o, "Count", 50, {48, 48}, UiStyle::Gold);
  plat::Text* n = b.MakeText(&count->gameObject(), "Text", "0", {50, 50}, {}, 30, UiStyle::Ink);
  n->bold = true;
  plat::Image* ads = b.MakeImage(o, "PlayAds", {64, 38}, {46, 50}, nullptr, kHeart);
  ads->cornerRadius = 12;
  ads->raycastTarget = false;
  plat::Text* adText = b.MakeText(&ads->gameObject(), "Text", "", {64, 38}, {}, 20, Color::White());
  adText->bold = true;
  LanguageText::Bind(adText, TextIds::AdBadge);
  // CountFrame gets handles to both badges. The "0" is a placeholder until UpdateUI_ItemCount
  // passes in the real stock.
  cf->text_count = HandleOf(n);
  cf->go_count = HandleOf(&count->gameObject());
  cf->go_playAds = HandleOf(&ads->gameObject());
  *frame = cf;
  return o;
}

// Puts an element on an edge: anchors at x = edge (0 or 1) with its vertical anchor kept.
void Edge(plat::RectTransform* rt, double edge) {
  // Both anchors meet at one x, so anchoredPosition.x becomes a distance from that edge. Its sign
  // is left alone: the caller has to flip it, or the element would lie off screen.
  rt->anchorMin.x = rt->anchorMax.x = edge;
  rt->pivot.x = 0.5;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building

void GamePanel::PrepareRoot(plat::GameObject* root) {
  // Reuses a rectangle that is already on the root, so it can be called on a prepared object as
  // well as on a bare one.
  auto* rt = root->GetComponent<plat::RectTransform>();
  if (!rt) rt = root->AddComponent<plat::RectTransform>();
  rt->Stretch();
}

// Creates the widgets under `root` in one pass. `renderer` may be null, in which case the spin
// picture is drawn from plain discs. Members not set here, such as rect_powBar and moveAreaWindow,
// are locked and tested where they are used.
GamePanel* GamePanel::Fill(plat::GameObject* root, plat::Renderer* renderer) {
  plat::UiBuilder b(root->scene(), renderer);
  auto* panel = root->AddComponent<GamePanel>();

  // Top: lives on the left, the level and combo in the middle, gold on the right, on the rail
  // between the corner pockets.
  plat::Image* lives = Plate(b, root, "Life", {210, 84}, {0, -62});
  lives->rectTransform()->SetAnchors({0, 1}, {0, 1}, {0.5, 0.5});
  lives->rectTransform()->anchoredPosition = {290, -kTopRowY};
  b.MakeText(&lives->gameObject(), "Heart", "\u2665", {70, 84}, {-58, 2}, 56, kHeart);
  plat::Text* life = b.MakeText(&lives->gameObject(), "Text", "0", {110, 84}, {30, 0}, 50,
                                UiStyle::Cream);
  life->bold = true;
  life->prepared = "0123456789";  // a count's new digits cost nothing in the frame it changes
  panel->text_life = HandleOf(life);
  panel->image_lifePlate = HandleOf(lives);

  plat::Image* gold = Plate(b, root, "Gold", {250, 84}, {});
  gold->rectTransform()->SetAnchors({1, 1}, {1, 1}, {0.5, 0.5});
  gold->rectTransform()->anchoredPosition = {-290, -kTopRowY};
  Disc(b, &gold->gameObject(), "Coin", 52, {-84, 0}, UiStyle::Gold);
  Disc(b, &gold->gameObject(), "CoinFace", 34, {-84, 0}, UiStyle::GoldLight);
  plat::Text* goldText = b.MakeText(&gold->gameObject(), "Text", "0", {170, 84}, {26, 0}, 46,
                                    UiStyle::GoldLight);
  goldText->bold = true;
  goldText->prepared = "0123456789";
  panel->text_totalGold = HandleOf(goldText);

  plat::Image* mid = Plate(b, root, "Combo", {250, 110}, {});
  mid->rectTransform()->SetAnchors({0.5, 1}, {0.5, 1}, {0.5, 0.5});
  mid->rectTransform()->anchoredPosition = {0, -kTopRowY};
  mid->cornerRadius = 30;
  plat::Text* level = b.MakeText(&mid->gameObject(), "Level", "", {250, 40}, {0, 28}, 28,
                                 UiStyle::Cream);
  panel->text_checkpoint = HandleOf(level);
  // The caption's letters wave on each combo.
  plat::RectTransform* caption = b.MakeRect(&mid->gameObject(), "NormalModeFrame", {130, 50},
                                            {-52, -18});
  auto* normal = caption->gameObject().AddComponent<GP_NormalModeFrame>();
  // The caption is made of separate letters and is not bound as a language text, so
  // Event_SetLanguage has to rebuild it when the language changes.
  normal->SetCaption(LanguageText::Format(TextIds::Combo));
  panel->go_normalModeFrame = HandleOf(normal);
  plat::Text* combo = b.MakeText(&mid->gameObject(), "Text", "0", {110, 60}, {62, -16}, 50,
                                 UiStyle::Gold);
  combo->bold = true;
  combo->outline = 2;
  combo->prepared = "0123456789";
  panel->text_combo = HandleOf(combo);

  // Bottom: the three aids between the bottom pockets.
  plat::RectTransform* aids = b.MakeRect(root, "Aids", {520, 150}, {});
  aids->SetAnchors({0.5, 0}, {0.5, 0}, {0.5, 0.5});
  aids->anchoredPosition = {0, 95};
  CountFrame *cfLine = nullptr, *cfUndo = nullptr, *cfMove = nullptr;
  plat::GameObject* line =
      AidControl(b, &aids->gameObject(), "LengtheningLine", "\u2197", TextIds::Line, {-175, 0}, &cfLine);
  auto* toggle = line->AddComponent<plat::Toggle>();
  toggle->targetGraphic = HandleOf<plat::Graphic>(line->GetComponent<plat::Image>());
  plat::Image* on = Disc(b, line, "On", 132, {}, Color{0.99f, 0.85f, 0.4f, 0.35f});
  toggle->graphic = HandleOf<plat::Graphic>(on);
  // Set before the listener is attached, and silently, so building the panel does not count as a
  // press.
  toggle->SetIsOnWithoutNotify(false);
  plat::GameObject* undo =
      AidControl(b, &aids->gameObject(), "RegretBall", "\u21BA", TextIds::Undo, {0, 0}, &cfUndo);
  auto* undoBtn = undo->AddComponent<plat::Button>();
  undoBtn->targetGraphic = HandleOf<plat::Graphic>(undo->GetComponent<plat::Image>());
  plat::GameObject* move =
      AidControl(b, &aids->gameObject(), "MoveMainBall", "\u25CE", TextIds::Move, {175, 0}, &cfMove);
  auto* moveBtn = move->AddComponent<plat::Button>();
  moveBtn->targetGraphic = HandleOf<plat::Graphic>(move->GetComponent<plat::Image>());
  panel->count_LengtheningLine = HandleOf(cfLine);
  panel->count_RegretBall = HandleOf(cfUndo);
  panel->count_moveMainBall = HandleOf(cfMove);
  panel->toggle_LengtheningLine = HandleOf(toggle);
  panel->go_btn_RegretBall = HandleOf(undo);
  panel->btn_moveMainBall = HandleOf(moveBtn);
  // The callbacks share this weak handle instead of a raw pointer, since a widget or pad may
  // report after the panel has gone.
  std::weak_ptr<GamePanel> self = HandleOf(panel);
  toggle->AddListener(IfAlive(self, &GamePanel::OnToggle_LengtheningLine));
  undoBtn->AddListener(IfAlive(self, &GamePanel::OnBtn_RegretBall));
  moveBtn->AddListener(IfAlive(self, &GamePanel::OnBtn_MoveMainBall));

  // The settings, in the top band's corner above the lives.
  plat::Image* gear = b.MakeImage(root, "Set", {84, 84}, {}, nullptr, UiStyle::Navy);
  gear->cornerRadius = 42;
  gear->rectTransform()->SetAnchors({0, 1}, {0, 1}, {0.5, 0.5});
  gear->rectTransform()->anchoredPosition = {80, -kTopRowY};
  b.MakeText(&gear->gameObject(), "Glyph", "\u2261", {84, 84}, {0, 4}, 56, UiStyle::GoldLight);
  auto* gearBtn = gear->gameObject().AddComponent<plat::Button>();
  gearBtn->targetGraphic = HandleOf<plat::Graphic>(gear);
  gearBtn->AddListener(IfAlive(self, &GamePanel::OnBtn_Set));

  // The shop, in the top band's other corner, level with the settings.
  plat::Image* shopFace = b.MakeImage(root, "BuyClubs", {84, 84}, {}, nullptr, UiStyle::Navy);
  shopFace->cornerRadius = 42;
  shopFace->rectTransform()->SetAnchors({1, 1}, {1, 1}, {0.5, 0.5});
  shopFace->rectTransform()->anchoredPosition = {-80, -kTopRowY};
  plat::Text* shopCaption =
      b.MakeText(&shopFace->gameObject(), "Caption", "", {84, 84}, {0, 2}, 18, UiStyle::GoldLight);
  shopCaption->bold = true;
  LanguageText::Bind(shopCaption, TextIds::Shop);
  auto* shopBtn = shopFace->gameObject().AddComponent<plat::Button>();
  shopBtn->targetGraphic = HandleOf<plat::Graphic>(shopFace);
  shopBtn->AddListener(IfAlive(self, &GamePanel::OnBtn_BuyClubs));

  // Hero levels: the conditions, beside the lives.
  plat::Image* goals = b.MakeImage(root, "HeroInfo", {96, 96}, {}, nullptr, UiStyle::Navy);
  goals->cornerRadius = 48;
  goals->rectTransform()->SetAnchors({0, 1}, {0, 1}, {0.5, 0.5});
  // Under the settings button (they shared its corner before).
  goals->rectTransform()->anchoredPosition = {80, -kTopRowY - kSecondRowDy};
  b.MakeText(&goals->gameObject(), "Glyph", "\u2605", {96, 96}, {0, 4}, 56, UiStyle::GoldLight);
  auto* goalsBtn = goals->gameObject().AddComponent<plat::Button>();
  goalsBtn->targetGraphic = HandleOf<plat::Graphic>(goals);
  goalsBtn->AddListener(IfAlive(self, &GamePanel::OnBtn_OpenCheckpointCondInfo));
  panel->go_btn_heroInfo = HandleOf(&goals->gameObject());
  // Hidden until UpdateLevelCaption finds a hero level. The area toggle below is placed at the
  // same spot and is offered on normal levels alone, so the two do not appear together.
  goals->gameObject().SetActive(false);

  // Normal levels with a landing area: moving it, in the same corner (hero levels have none).
  plat::Image* areaFace = b.MakeImage(root, "MoveArea", {96, 96}, {}, nullptr, UiStyle::Navy);
  areaFace->cornerRadius = 48;
  areaFace->rectTransform()->SetAnchors({0, 1}, {0, 1}, {0.5, 0.5});
  areaFace->rectTransform()->anchoredPosition = {80, -kTopRowY - kSecondRowDy};
  b.MakeText(&areaFace->gameObject(), "Glyph", "\u25CE", {96, 60}, {0, 12}, 44, UiStyle::GoldLight);
  plat::Text* areaCaption =
      b.MakeText(&areaFace->gameObject(), "Caption", "", {96, 26}, {0, -26}, 18, UiStyle::Cream);
  areaCaption->bold = true;
  LanguageText::Bind(areaCaption, TextIds::MoveArea);
  auto* areaToggle = areaFace->gameObject().AddComponent<plat::Toggle>();
  areaToggle->targetGraphic = HandleOf<plat::Graphic>(areaFace);
  areaToggle->SetIsOnWithoutNotify(false);
  areaToggle->AddListener(IfAlive(self, &GamePanel::OnToggle_MoveArea));
  panel->toggle_MoveArea = HandleOf(areaToggle);
  areaFace->gameObject().SetActive(false);

  // The small cue-ball picture with the spin dot, and the spin pad over it (left edge).
  // In the bottom band's corner, beside the aids.
  plat::Image* spin = Disc(b, root, "AimingPoint", 120, {}, Color{0.95f, 0.95f, 0.92f, 1});
  spin->rectTransform()->SetAnchors({0, 0}, {0, 0}, {0.5, 0.5});
  spin->rectTransform()->anchoredPosition = {110, 110};
  plat::Image* dot = Disc(b, &spin->gameObject(), "RedPoint", 30, {}, kHeart);
  // The sprites need a renderer to be made. With them the colour turns white and the rounding goes
  // to 0, so that the picture is shown untinted and uncut.
  if (renderer) {
    // The same lit cue ball and red point as the spin window's.
    spin->sprite = SpinBallArt::Ball(*renderer);
    spin->color = Color::White();
    spin->cornerRadius = 0;
    dot->sprite = SpinBallArt::Point(*renderer);
    dot->color = Color::White();
    dot->cornerRadius = 0;
  } else {
    Disc(b, &spin->gameObject(), "Cross", 8, {}, Color{0.2f, 0.2f, 0.2f, 0.5f});
  }
  plat::Text* spinCaption =
      b.MakeText(&spin->gameObject(), "Caption", "", {150, 30}, {0, -80}, 24, UiStyle::Cream);
  spinCaption->bold = true;
  LanguageText::Bind(spinCaption, TextIds::Spin);
  auto* pad = spin->gameObject().AddComponent<plat::TouchPad>();
  // Disc switched this off; the pad on this object needs it to receive touches.
  spin->raycastTarget = true;
  pad->onPress = [self](Vec2) {
    if (auto s = self.lock()) s->OnTouchPad_Start();
  };
  pad->onMove = IfAlive(self, &GamePanel::OnTouchPad_Move);
  pad->onRelease = [self](Vec2) {
    if (auto s = self.lock()) s->OnTouchPad_Up();
  };
  panel->rect_AimingPoint = HandleOf(spin->rectTransform());
  panel->rect_redPoint = HandleOf(dot->rectTransform());
  panel->go_TouchPad_AimingPoint = HandleOf(&spin->gameObject());
  // Being in this list makes the spin picture change sides in SetUILayout. It starts at the left
  // edge with x = 110.
  panel->leftUIList.push_back(HandleOf(spin->rectTransform()));

  // Shown while the cue ball may be moved: it places itself just above the cue ball each time
  // it shows (its pivot a little under its bottom edge).
  plat::Text* drag = b.MakeText(root, "DragMainBallEffect", "", {600, 60}, {0, 0}, 40,
                                UiStyle::GoldLight);
  LanguageText::Bind(drag, TextIds::DragCueBall);
  // A pivot of -0.8 on a 60 unit high text lies 48 units below its bottom edge, which leaves that
  // gap above the point it is placed at.
  drag->rectTransform()->SetAnchors({0.5, 1}, {0.5, 1}, {0.5, -0.8});
  drag->rectTransform()->anchoredPosition = {0, -kBannerY};
  drag->outline = 2;
  drag->raycastTarget = false;
  drag->gameObject().SetActive(false);
  drag->gameObject().AddComponent<UIEffect_MainDrag>()->mainBallPosition =
      []() -> std::optional<plat::Vec3> {
    // The ball is looked up on each call, so no pointer to it outlives a change of ball. An empty
    // result tells the effect there is no position to use.
    GameMgr* game = GameMgr::Instance();
    auto ball = game ? game->GetMainBallCtl() : nullptr;
    if (!ball) return std::nullopt;
    return ball->transform().position();
  };
  panel->go_dragMainBallEffect = HandleOf(&drag->gameObject());

  // What just happened, told in one line under the top row: the goal, a foul, the kind.
  plat::Text* banner = b.MakeText(root, "Banner", "", {1040, 80}, {0, 0}, 30, UiStyle::Cream);
  banner->rectTransform()->SetAnchors({0.5, 1}, {0.5, 1}, {0.5, 0.5});
  banner->rectTransform()->anchoredPosition = {0, -kBannerY};
  banner->outline = 2;
  banner->raycastTarget = false;
  banner->gameObject().SetActive(false);
  panel->text_banner = HandleOf(banner);

  // Hero levels: stars in the middle plate where the combo caption is, target balls in the
  // banner line.
  GP_HeroModeFrame* hero = GP_HeroModeFrame::Create(&mid->gameObject(), {-52, -18}, root,
                                                    {0, -kBannerY});
  panel->go_heroModeFrame = HandleOf(hero);
  // The rings' rewards in the bottom band's corner, opposite the spin pad.
  GP_ScoreGuideFrame* guide = GP_ScoreGuideFrame::Create(root, {-150, 100});
  panel->scoreGuideFrame = HandleOf(guide);
  // The counterpart of leftUIList: SetUILayout puts these elements on the side opposite the spin
  // picture.
  panel->rightUIList.push_back(HandleOf(guide->gameObject().GetComponent<plat::RectTransform>()));

  // The waiting balls, under the shop button (in its corner it covered the shop).
  plat::Image* latent = b.MakeImage(root, "SeeLatentBall", {96, 96}, {}, nullptr, UiStyle::Navy);
  latent->cornerRadius = 48;
  latent->rectTransform()->SetAnchors({1, 1}, {1, 1}, {0.5, 0.5});
  latent->rectTransform()->anchoredPosition = {-80, -kTopRowY - kSecondRowDy};
  b.MakeText(&latent->gameObject(), "Glyph", "\u2022\u2022\u2022", {96, 96}, {0, 4}, 40,
             UiStyle::GoldLight);
  auto* latentToggle = latent->gameObject().AddComponent<plat::Toggle>();
  latentToggle->targetGraphic = HandleOf<plat::Graphic>(latent);
  latentToggle->SetIsOnWithoutNotify(false);
  latentToggle->AddListener(IfAlive(self, &GamePanel::OnToggle_SeeLatentBall));
  panel->toggle_SeeLatentBall = HandleOf(latentToggle);
  latent->gameObject().SetActive(false);
  // Created without a parent, so the balls placed in it are not part of the panel's own tree and
  // must be removed by CloseSeeLatentBall.
  panel->latentBallContainer = HandleOf(root->scene().CreateObject("LatentBallContainer"));
  return panel;
}

// ---------------------------------------------------------------------------------------------
// Count-ups

void GamePanel::CountUp::Start(double target, double seconds, bool ease) {
  // Starts from the present value, so a count restarted halfway goes on from the number on screen
  // instead of jumping.
  from = value;
  to = target;
  time = 0;
  duration = seconds;
  eased = ease;
  running = true;
}

bool GamePanel::CountUp::Step(double dt) {
  // The return value tells the caller to rewrite its text. It is still true on the step that
  // finishes, so the final number is written, and false while idle, which spares the text work.
  if (!running) return false;
  time += dt;
  // A duration of zero or less finishes on the first step and avoids the division.
  double t = duration > 0 ? std::min(1.0, time / duration) : 1.0;
  // The default easing of a tween: out-quad.
  double k = eased ? 1 - (1 - t) * (1 - t) : t;
  // Counting from 100 to 200 over 1 second, at 0.5 seconds the eased factor is 0.75 and gives 175,
  // while the linear one gives 150.
  value = from + (to - from) * k;
  if (t >= 1) {
    // Sets the exact target, so rounding in the blend cannot leave the text one short after
    // truncation.
    value = to;
    running = false;
  }
  return true;
}

void GamePanel::WriteGold() {
  if (auto t = text_totalGold.lock()) t->text = Tools::Convert_Gold(int64_t(gold_.value));
}

void GamePanel::WriteLife() {
  // Truncation makes a loss visible at once and a gain late: from 5 down to 4 the text shows 4 as
  // soon as the value is below 5, while from 4 up to 5 it shows 5 when the count ends.
  if (auto t = text_life.lock()) t->text = std::to_string(int(std::trunc(life_.value)));
}

void GamePanel::UpdateUI_TotalGold() {
  // A count still running is completed first, so each gain is counted from a settled total. If 0
  // to 100 has reached 60 when the total becomes 150, the text jumps to 100 and counts on to 150.
  if (gold_.running) {
    gold_.value = gold_.to;
    gold_.running = false;
    WriteGold();
  }
  RoundMgr* rounds = RoundMgr::Instance();
  gold_.Start(double(rounds ? rounds->GetTotalGold() : 0), 1.0, true);
}

void GamePanel::SetLifeText(int life) {
  // Stops a running count, which would otherwise overwrite this number on the next Update. No
  // flash is started, unlike in Event_SetLife.
  life_.running = false;
  life_.value = life;
  WriteLife();
}

// Fits the power bar into the strip beside the cloth, between the side pocket and a corner pocket.
// It works in interface units, takes the smaller of the scales that the strip's width and length
// allow, and centres the bar in both directions. Nothing is done without a bar, a camera or a
// viewport width, which is divided by below.
void GamePanel::PlaceBesideTable() {
  auto bar = rect_powBar.lock();
  MainCamera* cam = MainCamera::Instance();
  if (!bar || !cam || cam->camera.viewport.x <= 0) return;
  const plat::Camera& c = cam->camera;
  // Interface units per world unit (the interface is 1080 units wide).
  const double k = 1080.0 * c.PixelsPerUnit() / c.viewport.x;
  // From the cloth's long edge to the screen's edge: the rail and what lies beyond it.
  const double clothEdge = 540 + TableTemplate::kHalfWidth * k;
  const double margin = std::max(0.0, 1080 - clothEdge);
  // Six units of the margin are kept free. The limits hold the bar between 0.3 and 0.8 of its full
  // size even when the margin is tiny or wide.
  const double scale = std::clamp((margin - 6) / AimingUI::kBarWidth, 0.3, 0.8);
  // Between the side pocket and the near corner pocket, clear of both mouths.
  const double sideGap = (TableTemplate::kSideMouth + 0.6) * k;
  const double cornerGap = (TableTemplate::kCornerMouth + 0.9) * k;
  // Never negative, so a view in which the pocket gaps use up the whole half length gives a bar of
  // no length instead of a flipped one.
  const double span = std::max(0.0, TableTemplate::kHalfLength * k - sideGap - cornerGap);
  const double length = std::min(AimingUI::kBarHeight * scale, span);
  // One scale serves both axes, so the bar keeps its shape. A 600 unit high bar at 0.8 would need
  // 480; with a span of 300 the scale drops to 0.5.
  const double s = std::min(scale, length / AimingUI::kBarHeight);
  bar->transform().SetLocalScale({s, s, 1});
  const double x = margin / 2;
  // The sign of x tells which edge the bar is on and is kept, so this does not undo a change of
  // side. A side gap of 100 and a span of 300 put its centre at -250.
  bar->anchoredPosition = {bar->anchoredPosition.x < 0 ? -x : x, -(sideGap + span / 2)};
  bar->pivot = {0.5, 0.5};
}

void GamePanel::Update() {
  double dt = plat::Time::deltaTime();
  // Repeated each frame because the camera's scale and viewport may change while the panel is
  // shown.
  PlaceBesideTable();
  if (bannerLeft_ > 0) {
    // Counts down just while positive, so the hiding below happens once per banner.
    bannerLeft_ -= dt;
    if (bannerLeft_ <= 0)
      if (auto t = text_banner.lock()) t->gameObject().SetActive(false);
  }
  if (gold_.Step(dt)) WriteGold();
  if (life_.Step(dt)) WriteLife();
  if (hurt_ > 0) {
    // Stopping at exactly 0 makes the last step write the plain bar colour. Before that, halfway
    // through, the red channel is 0.03 + 0.82 * 0.5 = 0.44.
    hurt_ = std::max(0.0, hurt_ - dt);
    float k = float(hurt_ / kHurtTime);
    if (auto plate = image_lifePlate.lock())
      plate->color = {kBar.r + (0.85f - kBar.r) * k, kBar.g + (0.15f - kBar.g) * k,
                      kBar.b + (0.18f - kBar.b) * k, kBar.a + (0.95f - kBar.a) * k};
  }
}

// ---------------------------------------------------------------------------------------------
// Showing and layout

void GamePanel::Awake() {
  PanelBase::Awake();
  // Registered once in Awake and not in OnEnable, so being disabled does not end the listening.
  // The five events that change an aid's stock share Event_ItemCount, which rereads all three
  // stocks.
  EventMgr::Add(GameEvent::Pow, this, &GamePanel::Event_Pow);
  EventMgr::Add(GameEvent::AreaPlayEnd, this, &GamePanel::Event_AreaPlayEnd);
  EventMgr::Add(GameEvent::Combo, this, &GamePanel::Event_Combo);
  EventMgr::Add(GameEvent::ComboInterrupt, this, &GamePanel::Event_ComboInterrupt);
  EventMgr::Add(GameEvent::ClearCheckpoint, this, &GamePanel::Event_ClearCheckpoint);
  EventMgr::Add(GameEvent::AreaWait, this, &GamePanel::Event_AreaWait);
  EventMgr::Add(GameEvent::UO_UseLengtheningLine, this, &GamePanel::Event_ItemCount);
  EventMgr::Add(GameEvent::RegretBallCall, this, &GamePanel::Event_RegretBallCall);
  EventMgr::Add(GameEvent::UO_AddLengtheningLineCount, this, &GamePanel::Event_ItemCount);
  EventMgr::Add(GameEvent::UO_AddRegretBallCount, this, &GamePanel::Event_ItemCount);
  EventMgr::Add(GameEvent::UO_SetUILayout, this, &GamePanel::Event_SetUILayout);
  EventMgr::Add(GameEvent::SetLife, this, &GamePanel::Event_SetLife);
  EventMgr::Add(GameEvent::UO_AddMoveMainBall, this, &GamePanel::Event_ItemCount);
  EventMgr::Add(GameEvent::UO_UseMoveMainBall, this, &GamePanel::Event_ItemCount);
  EventMgr::Add(GameEvent::LoadCheckpointComplete, this, &GamePanel::Event_LoadCheckpointComplete);
  EventMgr::Add(GameEvent::UO_SetLanguage, this, &GamePanel::Event_SetLanguage);
  EventMgr::Add(GameEvent::MainBallDrop, this, &GamePanel::Event_MainBallDrop);
  EventMgr::Add(GameEvent::ObstacleBallDrop, this, &GamePanel::Event_ObstacleBallDrop);
}

void GamePanel::Event_SetLanguage(const EventPayload&) {
  // The banner is stored as text ids, so it can be written again in the new language.
  WriteBanner();
  // The caption's letters follow the language.
  if (auto normal = go_normalModeFrame.lock()) {
    std::string caption = LanguageText::Format(TextIds::Combo);
    // Setting the caption destroys and recreates its letters and stops a running wave, so an
    // unchanged caption is left alone.
    if (caption != normal->caption()) normal->SetCaption(caption);
  }
}

void GamePanel::OnEnable() {
  // Called directly with an empty payload, which the handler does not read. Together with the
  // lines below it refreshes what may have changed while the panel was off.
  Event_SetLanguage({});
  UpdateUI_ItemCount();
  SetUILayout();
  UpdateLevelCaption();
}

// Leaving the play screen brings the lobby music back.
void GamePanel::OnDisable() { if (AudioMgr* audio = AudioMgr::Instance()) audio->PlayBGM(BGM::bgm_lobby); }

void GamePanel::SetUILayout() {
  bool left = UserDataMgr::UserData().UILayoutType == UILayoutType::Left;
  // Taking the absolute value before setting the sign makes this repeatable. The spin picture goes
  // from x = 110 at the left edge to -110 at the right, and a second call with the same setting
  // changes nothing.
  for (auto& w : leftUIList)
    if (auto rt = w.lock()) {
      Edge(rt.get(), left ? 0 : 1);
      rt->anchoredPosition.x = left ? std::abs(rt->anchoredPosition.x)
                                    : -std::abs(rt->anchoredPosition.x);
    }
  // The mirror image of the loop above: with the left layout these go to the right edge with a
  // negative x, otherwise to the left edge with a positive one.
  for (auto& w : rightUIList)
    if (auto rt = w.lock()) {
      Edge(rt.get(), left ? 1 : 0);
      rt->anchoredPosition.x = left ? -std::abs(rt->anchoredPosition.x)
                                    : std::abs(rt->anchoredPosition.x);
    }
}

void GamePanel::UpdateUI_ItemCount() {
  const auto& u = UserDataMgr::UserData();
  if (auto c = count_LengtheningLine.lock()) c->SetCount(u.LengtheningLine);
  if (auto c = count_RegretBall.lock()) c->SetCount(u.RegretBall);
  if (auto c = count_moveMainBall.lock()) c->SetCount(u.MoveMainBall);
}

void GamePanel::SetRedPoint(double x, double y) {
  auto dot = rect_redPoint.lock();
  auto pic = rect_AimingPoint.lock();
  if (!dot || !pic) return;
  Vec2 size = pic->Size();
  // The inputs run from -1 to 1 with 0 in the centre, and half the picture's size is the full
  // reach. On a 120 unit wide picture x = 0.5 moves the dot 30 units. Values outside the range are
  // not clamped here.
  dot->anchoredPosition = {size.x * x * 0.5, size.y * y * 0.5};
}

void GamePanel::ResetSpinPoint() {
  // Both the small dot and the window's point go to the centre. Passing false for `simulate`
  // leaves the path preview as it is.
  SetRedPoint(0, 0);
  if (auto w = aimingPointWindow.lock())
    if (w->setPoint) w->setPoint({0, 0}, false);
}

void GamePanel::HideUndoButton() {
  if (auto g = go_btn_RegretBall.lock()) g->SetActive(false);
}

// Acts on the whole panel at once; the touch pad's handlers test the same flag themselves.
void GamePanel::SetInteractable(bool on) { Group().interactable = on; }

// ---------------------------------------------------------------------------------------------
// Controls

void GamePanel::OnToggle_SeeLatentBall(bool isOn) {
  // Switching off needs no work here, because CloseSeeLatentBall does the clearing and resets the
  // toggle.
  if (!isOn) return;
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  GameMgr* game = GameMgr::Instance();
  auto container = latentBallContainer.lock();
  if (game && container) {
    // Balls are numbered from 1 in list order, as the counter is raised before it is passed.
    int n = 0;
    for (const ::Ball& ball : game->LatentBallList)
      container->scene().CreateObject("LatentBall", container.get())->AddComponent<LatentBallCtl>()
          ->Init(ball, ++n);
  }
  UIMgr* ui = UIMgr::Instance();
  if (auto w = ui ? ui->seeLatentBallWindow.lock() : nullptr) w->Show(false, 0, {});
  // Held unpressable while the window is open, so the balls cannot be created a second time on top
  // of the first.
  if (auto t = toggle_SeeLatentBall.lock()) t->SetInteractable(false);
}

void GamePanel::CloseSeeLatentBall() {
  if (auto t = toggle_SeeLatentBall.lock()) t->SetIsOnWithoutNotify(false);
  if (auto container = latentBallContainer.lock()) {
    // Loops over its own list of children, since each destruction takes one out of the container.
    auto children = container->children();
    for (auto& c : children) container->scene().DestroyImmediate(c.get());
  }
  // The toggle stays unpressable for another 0.1 seconds after closing; the call has its own name
  // among the panel's delayed calls.
  Invoke("OpenInteractable", 0.1, [this] { OpenInteractable(); });
}

void GamePanel::OpenInteractable() {
  if (auto t = toggle_SeeLatentBall.lock()) t->SetInteractable(true);
}

void GamePanel::OnBtn_AimingPoint() {
  if (auto w = aimingPointWindow.lock()) w->Show(true, 0.12f, {});
}

void GamePanel::OnBtn_Set() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  UIMgr* mgr = UIMgr::Instance();
  if (auto w = mgr ? mgr->setWindow.lock() : nullptr) w->Show(true, UIMgr::WindowFadeTime, {});
}

void GamePanel::OnBtn_BuyClubs() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  UIMgr* mgr = UIMgr::Instance();
  if (auto w = mgr ? mgr->buyClubsWindow.lock() : nullptr) w->Show(true, UIMgr::WindowFadeTime, {});
}

void GamePanel::OnBtn_OpenCheckpointCondInfo() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  if (UIMgr* mgr = UIMgr::Instance())
    if (auto w = mgr->heroCheckpointInfoWindow.lock()) w->Show(true, UIMgr::WindowFadeTime, {});
}

void GamePanel::OnToggle_LengtheningLine(bool isOn) {
  if (!isOn) return;
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  auto toggle = toggle_LengtheningLine.lock();
  // With stock there are three ways on: a waiting shot opens the window, a missing window tries
  // the aid at once, and anything else puts the toggle back. An existing window that cannot be
  // used now also ends in the last case.
  if (UserDataMgr::UserData().LengtheningLine > 0) {
    // Spent only when it acts (for this shot, once); otherwise the toggle goes back off.
    GameMgr* game = GameMgr::Instance();
    UIMgr* ui = UIMgr::Instance();
    auto window = ui ? ui->useLengtheningLineWindow.lock() : nullptr;
    // Holds while the player is to act, no replay runs and the line has not been lengthened
    // already.
    const bool waiting = game && game->GameState == GameState::Operate && !game->isPlayVideo &&
                         !game->LengtheningLine;
    if (window && waiting) {
      // The window decides when it closes; the toggle stays on meanwhile.
      if (toggle) toggle->SetInteractable(false);
      window->Show(true, UIMgr::WindowFadeTime, {});
    } else if (!window && game && game->UseLengtheningLine()) {
      // Stays on and locked until AreaPlayEnd or ClearCheckpoint releases it, so one shot cannot
      // use the aid twice.
      if (toggle) toggle->SetInteractable(false);
    } else if (toggle) {
      toggle->SetIsOnWithoutNotify(false);
    }
    return;
  }
  if (toggle) toggle->SetIsOnWithoutNotify(false);
  // The ad adds one to the stock and does not use it; the toggle has gone off, so the player
  // presses again to spend it.
  RewardAd::Show([] { UserDataMgr::AddLengtheningLineCount(1); });
}

// The answer to the window opened in OnToggle_LengtheningLine. If the aid acted, the toggle stays
// on and locked for the shot; if not, it goes off and can be pressed again.
void GamePanel::LengtheningLineDecided(bool acted) {
  auto toggle = toggle_LengtheningLine.lock();
  if (!toggle) return;
  toggle->SetIsOnWithoutNotify(acted);
  toggle->SetInteractable(!acted);
}

void GamePanel::OnToggle_MoveArea(bool isOn) {
  // Switching on opens the window and switching off closes it if it is still active. A toggle with
  // no window behind it is put back off at once, before any sound is played.
  auto window = moveAreaWindow.lock();
  if (!isOn) {
    // Switched off again by the player: the area stays where it was dropped.
    if (window && window->gameObject().activeSelf()) window->Hide(true, UIMgr::WindowFadeTime, {});
    return;
  }
  if (!window) {
    MoveAreaWindowHidden();
    return;
  }
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  window->Show(true, UIMgr::WindowFadeTime, {});
}

void GamePanel::MoveAreaWindowHidden() {
  // Silent on purpose: notifying would run OnToggle_MoveArea and could ask the window to hide
  // again while it is closing.
  if (auto t = toggle_MoveArea.lock()) t->SetIsOnWithoutNotify(false);
}

void GamePanel::OnBtn_RegretBall() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  // A struck shot still being played out cannot be taken back.
  if (shotPending && shotPending()) return;
  if (UserDataMgr::UserData().RegretBall > 0) {
    // Spent only when there is a shot to take back.
    if (GameMgr* game = GameMgr::Instance()) game->UseRegretBall();
    return;
  }
  // As with the line, the ad tops up the stock and leaves the undo itself to a further press.
  RewardAd::Show([] { UserDataMgr::AddRegretBallCount(1); });
}

void GamePanel::OnBtn_MoveMainBall() {
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  if (UserDataMgr::UserData().MoveMainBall > 0) {
    // Granted now, paid when the cue ball has actually been moved.
    GameMgr* game = GameMgr::Instance();
    // When the game refuses, the button and the hint stay as they were.
    if (!game || !game->UseMoveMainBall()) return;
    // Blocks a second request until AreaPlayEnd makes the button pressable again, and the hint
    // disappears at that point too.
    if (auto b = btn_moveMainBall.lock()) b->SetInteractable(false);
    if (auto g = go_dragMainBallEffect.lock()) g->SetActive(true);
    return;
  }
  RewardAd::Show([] { UserDataMgr::AddMoveMainBall(1); });
}

void GamePanel::OnTouchPad_Start() {
  if (!Group().interactable) return;
  // Separates a tap from a drag. A tap opens the window and leaves it open, because no move sets
  // the flag before the release; a drag opens it, moves the point and closes it on release.
  isDrag = false;
  if (auto w = aimingPointWindow.lock()) w->Show(true, 0.12f, {});
}

void GamePanel::OnTouchPad_Move(Vec2 v) {
  if (!Group().interactable) return;
  isDrag = true;
  if (auto w = aimingPointWindow.lock())
    if (w->setPoint) w->setPoint(v, true);
}

void GamePanel::OnTouchPad_Up() {
  // A release that comes while the panel is locked is ignored, like the presses and moves.
  if (!Group().interactable) return;
  if (isDrag)
    if (auto w = aimingPointWindow.lock()) w->Hide(true, 0.12f, {});
}

// ---------------------------------------------------------------------------------------------
// Events

void GamePanel::Event_Pow(const EventPayload&) {
  SetInteractable(false);
  // Cleared at the start of each shot. The drop events set them while the balls roll, and
  // ShotBanner reads them when the shot ends.
  cueFell_ = otherKind_ = false;
}

void GamePanel::Event_MainBallDrop(const EventPayload&) { cueFell_ = true; }

// Remembered until the shot ends, where it picks between the two foul texts.
void GamePanel::Event_ObstacleBallDrop(const EventPayload&) { otherKind_ = true; }

void GamePanel::ShowBanner(std::vector<int> lines) {
  // The ids are kept even when the text object is gone. An empty list is valid and hides the
  // banner at once, with the timer at 0.
  bannerLines_ = std::move(lines);
  auto t = text_banner.lock();
  if (!t) return;
  WriteBanner();
  t->gameObject().SetActive(!bannerLines_.empty());
  bannerLeft_ = bannerLines_.empty() ? 0 : kBannerTime;
}

void GamePanel::WriteBanner() {
  auto t = text_banner.lock();
  if (!t) return;
  std::string text;
  // The line break goes in front of every line but the first, so two ids give two lines with no
  // trailing break.
  for (int id : bannerLines_) text += (text.empty() ? "" : "\n") + LanguageText::Format(id);
  t->text = text;
}

namespace {
// A result of 0 means there is no text for this kind, and callers have to test for it before
// showing anything.
int KindText(BallType kind) {
  switch (kind) {
    case BallType::Pure: return TextIds::TargetPure;
    case BallType::Flower: return TextIds::TargetFlower;
    case BallType::Black8: return TextIds::TargetBlack;
    default: return 0;
  }
}
}  // namespace

std::vector<int> GamePanel::ShotBanner() {
  GameMgr* game = GameMgr::Instance();
  RoundMgr* rounds = RoundMgr::Instance();
  // Nothing is told without a game, its round and the round manager, or during a replay. Returning
  // here also leaves `toldTarget_` untouched, so a change of target is still announced later.
  if (!game || !rounds || !game->round || game->isPlayVideo) return {};
  std::vector<int> lines;
  // A pocketed cue ball is explained; on a winning shot the whole shot is taken back.
  if (cueFell_)
    lines.push_back(game->IsInvoking("HQ") ? TextIds::WinWithdrawn : TextIds::CueBallPocketed);
  else if (!game->round->LegalBatting)
    lines.push_back(otherKind_ ? TextIds::FoulOtherKind : TextIds::FoulNoTarget);
  const int target = int(rounds->GetTargetBallType());
  // A kind is told when it changes. If Pure was told and is still the target, no line is added;
  // once it becomes Black8, that line is appended. Kinds without a text are remembered as well, so
  // returning to an earlier kind is told again.
  if (target != toldTarget_) {
    toldTarget_ = target;
    if (int id = KindText(BallType(target))) lines.push_back(id);
  }
  return lines;
}

void GamePanel::UpdateLatentToggle() {
  GameMgr* game = GameMgr::Instance();
  // Offered just when a level is loaded and balls are waiting in it.
  if (auto t = toggle_SeeLatentBall.lock())
    t->gameObject().SetActive(game && game->HasCheckpoint() && !game->LatentBallList.empty());
}

void GamePanel::Event_AreaPlayEnd(const EventPayload&) {
  // Undoes the lock set by Event_Pow; the rest prepares the aids for the next shot.
  SetInteractable(true);
  UpdateLatentToggle();
  // Hero levels tell their goals in their own window, and their slots use the banner line.
  if (GameMgr::Checkpoint().CheckpointType != CheckpointType::Hero)
    if (auto lines = ShotBanner(); !lines.empty()) ShowBanner(std::move(lines));
  if (auto t = toggle_LengtheningLine.lock()) {
    t->SetInteractable(true);
    t->SetIsOnWithoutNotify(false);
  }
  RoundMgr* rounds = RoundMgr::Instance();
  // Undo is offered when at least one round is on record, as otherwise there is nothing to take
  // back.
  if (auto g = go_btn_RegretBall.lock())
    g->SetActive(rounds && !rounds->GetRoundList().empty());
  if (auto b = btn_moveMainBall.lock()) b->SetInteractable(true);
  if (auto g = go_dragMainBallEffect.lock()) g->SetActive(false);
}

void GamePanel::Event_Combo(const EventPayload&) {
  RoundMgr* rounds = RoundMgr::Instance();
  // The number comes from the latest round and not from the event, and falls back to 0 when there
  // is none.
  auto round = rounds ? rounds->GetLatelyRound() : nullptr;
  if (auto t = text_combo.lock()) t->text = std::to_string(round ? round->GetCombo() : 0);
  UpdateUI_TotalGold();
}

void GamePanel::Event_ComboInterrupt(const EventPayload&) {
  if (auto t = text_combo.lock()) t->text = "0";
  UpdateUI_TotalGold();
}

void GamePanel::Event_ClearCheckpoint(const EventPayload&) {
  if (auto t = text_combo.lock()) t->text = "0";
  // Replacing the whole counter also drops a count in progress, so the old total does not tick on
  // into the next level.
  gold_ = {};
  WriteGold();
  HideUndoButton();
  if (auto t = toggle_LengtheningLine.lock()) {
    t->SetInteractable(true);
    t->SetIsOnWithoutNotify(false);
  }
  // The spin picture is made available again together with the panel's other controls, ready for a
  // fresh level.
  if (auto g = go_TouchPad_AimingPoint.lock()) g->SetActive(true);
  if (auto g = go_dragMainBallEffect.lock()) g->SetActive(false);
  SetInteractable(true);
}

void GamePanel::Event_AreaWait(const EventPayload&) { UpdateUI_TotalGold(); }

void GamePanel::Event_RegretBallCall(const EventPayload&) {
  UpdateUI_ItemCount();
  UpdateUI_TotalGold();
  RoundMgr* rounds = RoundMgr::Instance();
  int combo = rounds ? rounds->GetCombo() : 0;
  // A negative combo, possible once rounds have been taken back, is shown as 0.
  if (auto t = text_combo.lock()) t->text = std::to_string(std::max(combo, 0));
  GameMgr* game = GameMgr::Instance();
  // After an undo the button stays hidden if the current round has already used one, even when
  // older rounds remain.
  bool show = rounds && !rounds->GetRoundList().empty() && !(game && game->NowRoundUseRegretBall);
  if (auto g = go_btn_RegretBall.lock()) g->SetActive(show);
}

void GamePanel::Event_ItemCount(const EventPayload&) { UpdateUI_ItemCount(); }

void GamePanel::Event_SetUILayout(const EventPayload&) { SetUILayout(); }

void GamePanel::Event_SetLife(const EventPayload& payload) {
  // A payload of another type is ignored. The new number is compared with the one being shown, not
  // with the last target, so a count caught at 4.2 on its way to 5 flashes when 4 arrives.
  const int32_t* life = EventMgr::PayloadAs<int32_t>(payload);
  if (!life) return;
  // Stops where it is and counts on from the number shown now; a loss flashes the plate.
  if (*life < life_.value) hurt_ = kHurtTime;
  life_.running = false;
  // Linear over 1 second, in contrast to the gold, which is eased.
  life_.Start(*life, 1.0, false);
}

void GamePanel::Event_LoadCheckpointComplete(const EventPayload&) {
  // Has to come first: it decides whether the reward plate is active, and the check for the rings'
  // explanation below reads that.
  UpdateLevelCaption();
  // The first level that plays with the rings explains them.
  {
    UIMgr* ui = UIMgr::Instance();
    auto info = ui ? ui->areaInfoWindow.lock() : nullptr;
    auto guide = scoreGuideFrame.lock();
    GameMgr* game = GameMgr::Instance();
    // Shown on one level alone, the first above HideAreaCheckpoint: with a limit of 5 that would
    // be level 6. Replays and an explanation already open are left out.
    if (info && guide && guide->gameObject().activeSelf() && game && !game->isPlayVideo &&
        GameMgr::Checkpoint().ID == LocalDataMgr::HideAreaCheckpoint + 1 &&
        !info->gameObject().activeSelf())
      info->Show(true, UIMgr::WindowFadeTime, {});
  }
  // The level's goal at its start.
  {
    RoundMgr* rounds = RoundMgr::Instance();
    const BallType target = rounds ? rounds->GetTargetBallType() : BallType::None;
    // Recording the kind now keeps the first shot's banner from announcing the same target again.
    toldTarget_ = int(target);
    const auto& level = GameMgr::Checkpoint();
    GameMgr* game = GameMgr::Instance();
    std::vector<int> lines;
    if (game && game->isPlayVideo) lines.clear();
    else if (level.CheckpointType == CheckpointType::Normal)
      lines = {TextIds::LevelGoal, KindText(target) ? KindText(target) : TextIds::OpenKindGoal};
    // Replays, hero levels and the tutorial pass an empty list, which also takes down a banner
    // left from the previous level. A normal level gets the goal line and then its kind, or the
    // open-kind text when there is none.
    ShowBanner(std::move(lines));
  }
}

void GamePanel::UpdateLevelCaption() {
  const auto& level = GameMgr::Checkpoint();
  GameMgr* game = GameMgr::Instance();
  // The mode frames by the level's kind; the tutorial leaves them as they are.
  auto normal = go_normalModeFrame.lock();
  auto hero = go_heroModeFrame.lock();
  // The hero frame goes through its own Show and Hide because its slots' row lives outside its
  // object; the normal frame is a single object.
  if (level.CheckpointType == CheckpointType::Normal) {
    if (normal) normal->gameObject().SetActive(true);
    if (hero) hero->Hide();
  } else if (level.CheckpointType == CheckpointType::Hero) {
    if (normal) normal->gameObject().SetActive(false);
    if (hero) hero->Show();
  }
  UpdateLatentToggle();
  // Moving the cue ball needs its window; until that exists the aid is not offered.
  if (auto move = btn_moveMainBall.lock()) {
    UIMgr* ui = UIMgr::Instance();
    // An expired handle means the window does not exist, and the aid is hidden instead of being
    // shown without effect.
    move->gameObject().SetActive(ui && !ui->dragMainBallWindow.expired());
  }
  // The rings' rewards while the level plays with a landing area (entered from the title, the
  // area itself appears once the loading transition has gone).
  if (auto guide = scoreGuideFrame.lock()) {
    auto table = game ? game->GetTable() : nullptr;
    auto area = table ? table->areaCtl.lock() : nullptr;
    // Needs a normal level, an ID above the limit and an area object on the table. Whether that
    // object is active is not asked.
    bool shown = level.CheckpointType == CheckpointType::Normal &&
                 level.ID > LocalDataMgr::HideAreaCheckpoint && area;
    guide->gameObject().SetActive(shown);
    // Moving the area needs its window; until that exists the toggle is not offered.
    if (auto toggle = toggle_MoveArea.lock()) {
      // Reset silently on every refresh, so a toggle left on does not carry over to the next
      // level.
      toggle->SetIsOnWithoutNotify(false);
      toggle->gameObject().SetActive(shown && !moveAreaWindow.expired());
    }
  }
  if (auto g = go_btn_heroInfo.lock())
    g->SetActive(GameMgr::Checkpoint().CheckpointType == CheckpointType::Hero);
  if (auto t = text_checkpoint.lock()) {
    const auto& level = GameMgr::Checkpoint();
    // The number is passed as an argument of the bound text, so the caption keeps its ID when the
    // text is produced in another language.
    if (level.ID > 0)
      LanguageText::Bind(t.get(),
                         level.CheckpointType == CheckpointType::Hero ? TextIds::HeroLevel
                                                                      : TextIds::Level,
                         {std::to_string(level.ID)});
    else
      LanguageText::Bind(t.get(), 0);  // the tutorial level has no number to show
  }
}
