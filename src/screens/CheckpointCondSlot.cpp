/*
 * Turns one level condition into a row with a star and a sentence made of text and icon pieces.
 * Init stores the condition, sets the star, lets UpdateUI_Text build the pieces and activates the
 * row last. UpdateUI_Text first removes the old pieces listed in goList, then measures the new
 * sentence, picks its text size and creates one object per piece. A language change while the row
 * is enabled runs the same rebuild from the stored condition.
 */
#include "screens/CheckpointCondSlot.h"

#include "leveldata/CondSentence.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "screens/HandleOf.h"
#include "screens/UIMgr.h"

namespace {

// kIcon is both the drawn size of an icon and the width counted for it in UpdateUI_Text.
constexpr double kIcon = 52, kStar = 64;

// The width a text takes at `size`: Chinese characters are square, Latin ones about half.
double TextWidth(const std::string& s, double size) {
  double w = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Continuation bytes of UTF-8 are passed over, so each character is counted once, at its lead
    // byte.
    if ((c & 0xC0) == 0x80) continue;
    // Lead bytes from 0xE0 up start sequences of three or four bytes, where the Chinese characters
    // lie. At size 34 one Latin letter and one Chinese character give 17.68 + 34, and 55.68 with
    // the margin of 4.
    w += c >= 0xE0 ? size : 0.52 * size;
  }
  return w + 4;
}

std::shared_ptr<plat::Sprite> SpriteAt(const std::vector<std::shared_ptr<plat::Sprite>>& list,
                                       int i) {
  // An index outside the list gives null, and the callers then draw a plain coloured shape, so
  // missing pictures are no error.
  return i >= 0 && i < int(list.size()) ? list[size_t(i)] : nullptr;
}

}  // namespace

CheckpointCondSlot* CheckpointCondSlot::Create(plat::GameObject* parent, double width, double y) {
  plat::UiBuilder b(parent->scene(), nullptr);
  plat::RectTransform* row = b.MakeRect(parent, "CheckpointCondSlot", {width, 80}, {0, y});
  auto* slot = row->gameObject().AddComponent<CheckpointCondSlot>();
  plat::Image* star = b.MakeImage(&row->gameObject(), "Star", {kStar, kStar},
                                  {-width / 2 + kStar / 2, 0}, nullptr, plat::UiStyle::Gold);
  star->raycastTarget = false;
  slot->starImage = HandleOf(star);
  // The container takes what the star leaves, less a gap of 16. In a row 600 wide the star spans
  // -300 to -236 and the container -220 to 300.
  plat::RectTransform* box = b.MakeRect(&row->gameObject(), "Container", {width - kStar - 16, 80},
                                        {kStar / 2 + 8, 0});
  auto* layout = box->gameObject().AddComponent<plat::HorizontalLayoutGroup>();
  layout->spacing = 2;
  layout->centre = false;
  slot->container = HandleOf(box);
  row->gameObject().SetActive(false);
  return slot;
}

void CheckpointCondSlot::Init(const CheckpointCond& c) {
  cond = c;
  ClearPieces();
  if (auto star = starImage.lock()) {
    UIMgr* ui = UIMgr::Instance();
    // Entry 1 of the list is the star of a completed condition, entry 0 that of an open one.
    star->sprite = ui ? SpriteAt(ui->starSpriteList, c.IsComplete ? 1 : 0) : nullptr;
    // Without the icon pictures the star is a plain disc: gold when earned.
    star->color = star->sprite ? plat::Color::White()
                               : c.IsComplete ? plat::UiStyle::Gold : plat::Color{1, 1, 1, 0.25f};
    // Written in both cases because the same image is used by every Init; a radius left from the
    // plain disc would otherwise round off a sprite set later.
    star->cornerRadius = star->sprite ? 0 : kStar / 2;
  }
  UpdateUI_Text();
  // Activation comes last because it runs OnEnable, which reads cond to decide on the star sound.
  gameObject().SetActive(true);
}

void CheckpointCondSlot::Hide() { gameObject().SetActive(false); }

void CheckpointCondSlot::ClearPieces() {
  // The pieces are destroyed at once, so old ones do not stand in the layout beside the new.
  // Handles whose object is already gone are skipped.
  for (auto& w : goList)
    if (auto o = w.lock()) gameObject().scene().DestroyImmediate(o.get());
  goList.clear();
}

void CheckpointCondSlot::UpdateUI_Text() {
  ClearPieces();
  if (!cond) return;
  const auto pieces = CondSentence::Split(*cond, LocalDataMgr::GetLanguage());
  // A sentence longer than the row is set smaller, so the whole of it fits.
  auto box = container.lock();
  // The sentence is first measured at the full fontSize, with each icon counted as kIcon.
  double width = 0;
  for (const auto& piece : pieces)
    width += piece.kind == CondSentence::PieceKind::Text ? TextWidth(piece.text, fontSize) : kIcon;
  // Without a container the room equals the width, so the size stays as it is; the Create methods
  // then return null and no piece is made.
  const double room = box ? box->Size().x : width;
  // A measured width of 650 in a room of 520 turns size 34 into 27.2. The test for a width above 0
  // keeps an empty sentence out of the division.
  size_ = width > room && width > 0 ? fontSize * room / width : fontSize;
  for (const auto& piece : pieces) {
    plat::GameObject* made = piece.kind == CondSentence::PieceKind::Ball ? CreateBallIcon(piece.ballNumber)
                             : piece.kind == CondSentence::PieceKind::Bag ? CreateBallBag(piece.bag)
                                                                          : CreateText(piece.text);
    if (made) goList.push_back(made->handle());
  }
}

plat::GameObject* CheckpointCondSlot::CreateText(const std::string& info) {
  auto box = container.lock();
  if (!box) return nullptr;
  plat::UiBuilder b(gameObject().scene(), nullptr);
  // The text box is as wide as the estimate for size_, so the next piece in the row starts where
  // this estimate ends.
  plat::Text* t = b.MakeText(&box->gameObject(), "Text", info, {TextWidth(info, size_), 70}, {},
                             size_, plat::UiStyle::Cream);
  t->align = plat::TextAlign::Left;
  t->shadow = true;
  // The row sets the whole sentence's size itself; its pieces stay at that size.
  t->shrinkToFit = false;
  return &t->gameObject();
}

plat::GameObject* CheckpointCondSlot::CreateBallIcon(int ballNumber) {
  auto box = container.lock();
  if (!box) return nullptr;
  UIMgr* ui = UIMgr::Instance();
  plat::UiBuilder b(gameObject().scene(), nullptr);
  // The ball number is the list index itself, with no shift: ball 3 takes entry 3.
  auto sprite = ui ? SpriteAt(ui->condBallSpriteList, ballNumber) : nullptr;
  plat::Image* icon = b.MakeImage(&box->gameObject(), "Ball", {kIcon, kIcon}, {}, sprite,
                                  sprite ? plat::Color::White() : plat::UiStyle::GoldLight);
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  // Without a picture the ball is a plain gold disc of radius 26.
  if (!sprite) icon->cornerRadius = kIcon / 2;
  return &icon->gameObject();
}

plat::GameObject* CheckpointCondSlot::CreateBallBag(std::optional<BallBagType> type) {
  auto box = container.lock();
  if (!box) return nullptr;
  UIMgr* ui = UIMgr::Instance();
  plat::UiBuilder b(gameObject().scene(), nullptr);
  // Any pocket (an empty list) shows the plain round pocket of a side pocket.
  const int index = type ? int(*type) - 1 : int(BallBagType::Top) - 1;
  // Pocket values are shifted down by one, so the pocket with value 1 takes entry 0 of the list.
  auto sprite = ui ? SpriteAt(ui->bagSpriteList, index) : nullptr;
  plat::Image* icon = b.MakeImage(&box->gameObject(), "Bag", {kIcon, kIcon}, {}, sprite,
                                  sprite ? plat::Color::White() : plat::UiStyle::Ink);
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  return &icon->gameObject();
}

std::string CheckpointCondSlot::Shown() const {
  std::string s;
  // Pieces are joined in display order: a text, a ball, a text and a pocket read like "Pot [Ball]
  // in [Bag]".
  for (auto& w : goList) {
    auto o = w.lock();
    if (!o) continue;
    if (auto* t = o->GetComponent<plat::Text>()) s += t->text;
    else s += "[" + o->name() + "]";
  }
  return s;
}

void CheckpointCondSlot::OnEnable() {
  // Paired with the Remove in OnDisable, so a hidden row does no rebuilding and a row shown again
  // is not registered twice.
  EventMgr::Add(GameEvent::UO_SetLanguage, this, &CheckpointCondSlot::Event_SetLanguage);
  // A row enabled before its first Init has no condition yet and stays silent.
  if (!cond) return;
  if (cond->IsComplete)
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::get_star);
}

void CheckpointCondSlot::OnDisable() {
  EventMgr::Remove(GameEvent::UO_SetLanguage, this, &CheckpointCondSlot::Event_SetLanguage);
}

void CheckpointCondSlot::Event_SetLanguage(const EventPayload&) { UpdateUI_Text(); }
