/*
 * Draws one stored replay as a card and carries out its play and favourite buttons. Create leaves
 * the card cleared; Init fills and shows it, Clear empties and hides it, and VideoPanel's Draw
 * clears the slots before it fills those it needs. The replay is held weakly, so each button locks
 * it first and does nothing once it is gone. Playing runs as a chain of callbacks: the browser
 * hides, the load panel is shown, and VideoPlayMgr is asked to play.
 */
#include "screens/VideoSlot.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/store/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiArt.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiStyle.h"
#include "presentation/AudioMgr.h"
#include "presentation/EffectArt.h"
#include "presentation/EffectImage.h"
#include "presentation/Prompt.h"
#include "progress/UserDataMgr.h"
#include "progress/VideoDataMgr.h"
#include "replays/VideoPlayMgr.h"
#include "screens/HandleOf.h"
#include "screens/LanguageText.h"
#include "screens/LoadPanel.h"
#include "screens/UIMgr.h"
#include "screens/VideoOperatePanel.h"
#include "screens/VideoPanel.h"
#include "screens/LevelEntry.h"

using plat::Color;
using plat::UiStyle;
using plat::Vec2;

namespace {

constexpr int kTextLevel = 20008;  // "Level"
constexpr int kTextFavouritesFull = 20010;

/// One picture of a mark: `Img` is plat::Image, or EffectImage for a picture of the effect art.
template <class Img>
Img* MarkImage(plat::UiBuilder& b, plat::GameObject* parent, const std::string& name, Vec2 size,
               std::shared_ptr<plat::Sprite> sprite, Color color) {
  auto* img = b.MakeRect(parent, name, size, {})->gameObject().AddComponent<Img>();
  plat::UiBuilder::SetPicture(*img, std::move(sprite), color);
  return img;
}

/// A mark that is either on (`on` picture) or off (`off` picture, tinted `offTint`), as a toggle
/// nobody clicks.
template <class Img = plat::Image>
plat::Toggle* Mark(plat::UiBuilder& b, plat::Renderer* r, plat::GameObject* parent,
                   const std::string& name, Vec2 pos, Vec2 size,
                   std::shared_ptr<plat::Sprite> (*on)(plat::Renderer&, bool),
                   Color offTint = Color::White()) {
  auto* rt = b.MakeRect(parent, name, size, pos);
  plat::GameObject* o = &rt->gameObject();
  // The picture function is called twice, with false for the off picture and true for the lit one.
  // Without a renderer there are no sprites, and plain navy and gold tell the two states apart.
  Img* off = MarkImage<Img>(b, o, "Off", size, r ? on(*r, false) : nullptr,
                            r ? offTint : UiStyle::Navy);
  Img* lit = MarkImage<Img>(b, o, "On", size, r ? on(*r, true) : nullptr,
                            r ? Color::White() : UiStyle::Gold);
  auto* tg = o->AddComponent<plat::Toggle>();
  tg->targetGraphic = std::weak_ptr<plat::Graphic>(HandleOf(off));
  tg->graphic = std::weak_ptr<plat::Graphic>(HandleOf(lit));
  tg->disabledColor = Color::White();  // a display, not a control: not dimmed
  tg->SetInteractable(false);
  tg->SetIsOnWithoutNotify(false);
  return tg;
}

// Has the signature that Mark expects of a picture function.
std::shared_ptr<plat::Sprite> Star(plat::Renderer& r, bool earned) {
  return plat::UiArt::Star(r, earned);
}

/// The level choice's crown, both earned and not (the mark not earned is its dim shape).
std::shared_ptr<plat::Sprite> Crown(plat::Renderer&, bool) {
  // Both arguments are ignored, so the on and off pictures share one sprite; the dark, partly
  // transparent tint that Create passes is what makes the unearned crown look dim.
  return EffectArt::Find("UI/UIEffect/Parts", "Crown");
}

}  // namespace

std::string VideoSlot::FormatTime(const plat::DateTime& t) {
  // Midnight and noon both come out as 12, and 13 becomes 1, so 00:05 and 12:05 read the same.
  int hour = t.Hour() % 12;
  if (hour == 0) hour = 12;
  // The usual result is 17 characters long; snprintf cuts a longer one at the buffer's size
  // instead of writing past it.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d:%02d  %02d/%02d/%04d", hour, t.Minute(), t.Day(),
                t.Month(), t.Year());
  return buf;
}

// Builds both outcome frames on every card, because a card is reused for replays of either kind
// and Init chooses the frame to show.
VideoSlot* VideoSlot::Create(plat::GameObject* parent, plat::Renderer* r, Vec2 pos) {
  plat::UiBuilder b(parent->scene(), r);
  plat::Image* bg = b.MakeImage(parent, "VideoSlot", {490, 260}, pos,
                                r ? plat::UiArt::Panel(*r) : nullptr,
                                r ? Color::White() : UiStyle::Navy);
  plat::GameObject* root = &bg->gameObject();
  auto* slot = root->AddComponent<VideoSlot>();
  plat::Text* level = b.MakeText(root, "Text_Checkpoint", "", {440, 60}, {0, 80}, 50,
                                 UiStyle::GoldLight);
  level->bold = true;
  slot->text_checkpoint = HandleOf(level);
  plat::Text* time = b.MakeText(root, "Text_Time", "", {440, 50}, {0, 28}, 32, UiStyle::Cream);
  slot->text_time = HandleOf(time);

  // The outcome: the crown for normal levels, three stars for hero levels.
  plat::GameObject* combo = &b.MakeRect(root, "Go_ComboFrame", {440, 80}, {-120, -60})->gameObject();
  slot->toggle_crown = HandleOf(
      Mark<EffectImage>(b, r, combo, "Toggle_Crown", {0, 0}, {76, 76}, &Crown,
                        Color{0.1f, 0.1f, 0.1f, 0.6f}));
  slot->go_comboFrame = combo->handle();
  plat::GameObject* hero = &b.MakeRect(root, "Go_HeroFrame", {440, 80}, {-115, -60})->gameObject();
  // The stars stand at x -74, 0 and 74, and their order in the list is the index that Init
  // compares with StarCount.
  for (int i = 0; i < 3; ++i)
    slot->toggle_starList.push_back(
        HandleOf(Mark(b, r, hero, "Toggle_Star" + std::to_string(i), {-74.0 + 74 * i, 0},
                      {62, 62}, &Star)));
  slot->go_heroFrame = hero->handle();

  plat::Text* heart = b.MakeText(root, "Go_Heart", "♥", {70, 70}, {185, 78}, 60,
                                 Color{0.92f, 0.25f, 0.35f, 1});
  slot->go_heart = heart->gameObject().handle();

  std::weak_ptr<VideoSlot> self = HandleOf(slot);
  // The buttons keep inside the card's border.
  plat::Button* play = b.MakeButton(root, "Btn_Play", "▶", {104, 84}, {60, -72});
  play->AddListener(IfAlive(self, &VideoSlot::OnBtn_Play));
  plat::Button* collect = b.MakeButton(root, "Btn_Collect", "♥", {104, 84}, {172, -72},
                                       plat::UiArt::ButtonKind::Navy);
  collect->AddListener(IfAlive(self, &VideoSlot::OnBtn_Collect));
  // The card stays hidden until Init gives it a replay.
  slot->Clear();
  return slot;
}

// Sets every part either on or off, so nothing of the replay shown before can remain. The member
// is a weak handle: the card does not keep a deleted replay alive.
void VideoSlot::Init(std::shared_ptr<VideoData> video) {
  videoData = video;
  if (!video) return Clear();
  gameObject().SetActive(true);
  if (auto t = text_checkpoint.lock())
    t->text = LanguageText::Format(kTextLevel) + " " + std::to_string(video->CheckpointID);
  if (auto t = text_time.lock()) t->text = FormatTime(video->CreateTime);
  if (auto c = toggle_crown.lock()) c->SetIsOnWithoutNotify(video->Crown);
  // A StarCount of 2 lights stars 0 and 1 and switches star 2 off.
  for (size_t i = 0; i < toggle_starList.size(); ++i)
    if (auto s = toggle_starList[i].lock()) s->SetIsOnWithoutNotify(int(i) < video->StarCount);
  // The level type picks the frame; a type that is neither normal nor hero shows no outcome at
  // all.
  if (auto f = go_comboFrame.lock()) f->SetActive(video->CheckpointType == CheckpointType::Normal);
  if (auto f = go_heroFrame.lock()) f->SetActive(video->CheckpointType == CheckpointType::Hero);
  if (auto h = go_heart.lock()) h->SetActive(video->Collect);
}

// Safe to repeat, since it only resets state: Create, Init with a null replay and the panel's Draw
// all come through here.
void VideoSlot::Clear() {
  videoData.reset();
  if (auto c = toggle_crown.lock()) c->SetIsOnWithoutNotify(false);
  for (auto& star : toggle_starList)
    if (auto s = star.lock()) s->SetIsOnWithoutNotify(false);
  if (auto f = go_comboFrame.lock()) f->SetActive(false);
  if (auto f = go_heroFrame.lock()) f->SetActive(false);
  if (auto h = go_heart.lock()) h->SetActive(false);
  gameObject().SetActive(false);
}

// The lock taken here is passed on by value through the callbacks, so the replay lives until they
// are done even if its list drops it or the slot is cleared meanwhile.
void VideoSlot::OnBtn_Play() {
  auto video = videoData.lock();
  if (!video) return;
  if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
  if (!VideoPlayMgr::Playable(*video)) {
    // Refused before anything changes: the browser and the stored list stay as they are.
    plat::Log::Warning("VideoSlot: the replay of level " + std::to_string(video->CheckpointID) +
                       " carries physics mark " + std::to_string(video->PhysicsSubSteps.subSteps) +
                       ", which this game cannot play");
    if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(kUnplayableText);
    return;
  }
  UIMgr* ui = UIMgr::Instance();
  auto browser = ui ? ui->videoPanel.lock() : nullptr;
  // Captures the replay and not the slot, and looks the managers up again when it runs, because
  // that may be after the fade and the load panel.
  auto play = [video] {
    VideoPlayMgr* player = VideoPlayMgr::Instance();
    if (player && player->PlayVideo(video)) return;
    // The replay's level is gone (or the replay is empty): back to the browser, with a word.
    UIMgr* m = UIMgr::Instance();
    if (auto back = m ? m->videoPanel.lock() : nullptr) back->Show(false, 0, {});
    if (Prompt* prompt = Prompt::Instance()) prompt->ShowText(LevelEntry::kUnreadableText);
  };
  // Puts the load panel in front of the start of the replay; without a load panel the replay
  // starts directly.
  auto cover = [play] {
    UIMgr* m = UIMgr::Instance();
    auto load = m ? m->loadPanel.lock() : nullptr;
    if (!load) return play();
    // A weak handle, because a shared one inside a callback given to the panel itself could keep
    // that panel alive.
    std::weak_ptr<LoadPanel> loadHandle = load;
    load->Show(play, [loadHandle] {
      if (auto l = loadHandle.lock()) l->Hide(true, UIMgr::PanelFadeTime, {});
    });
  };
  // With a browser the rest waits for the callback of its 0.3 s fade; without one it runs at once.
  if (browser) browser->Hide(true, 0.3f, cover);
  else cover();
}

void VideoSlot::OnBtn_Collect() {
  auto video = videoData.lock();
  if (!video) return;
  // Removing needs no room, so it comes before the limit is looked at.
  if (video->Collect) {
    VideoDataMgr::RemoveCollectVideo(video);
    return;
  }
  // The limit is compared before adding: with a limit of 5, a fifth favourite is accepted at 4 and
  // a sixth is refused at 5. The heart is not touched here; Init sets it when the panel redraws
  // after a list event.
  if (int(VideoDataMgr::CollectVideoDataList().size()) < UserDataMgr::UserData().MaxCollectVideoCount) {
    if (AudioMgr* audio = AudioMgr::Instance()) audio->PlaySE(SE::click_button);
    VideoDataMgr::CollectVideo(video);
  } else if (Prompt* prompt = Prompt::Instance()) {
    prompt->ShowText(kTextFavouritesFull);
  }
}
