// The condition rows, the gold and energy bars and the energy countdown on the main scene.
#include <gtest/gtest.h>

#include <cstring>

#include "PlayScreenFixture.h"
#include "foundation/Tools.h"
#include "leveldata/CondSentence.h"
#include "leveldata/LocalDataMgr.h"
#include "platform/store/FakeClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/LanguageType.h"
#include "screens/CheckpointCondSlot.h"
#include "screens/CountDownCtl.h"
#include "screens/GoldFrame.h"
#include "screens/PhyFrame.h"
#include "screens/RewardAd.h"
#include "screens/TitleCommonPanel.h"

namespace {

using Type = CheckpointCondType;
using Sub = CheckpointCondSubType;
using Bag = BallBagType;

// Ball kind and colour are the same for each condition, so rows differ only in type, subtype,
// pockets and value.
CheckpointCond Cond(Type type, Sub sub, std::vector<Bag> bags = {}, std::string value = "2") {
  CheckpointCond c;
  c.CondType = type;
  c.SubType = sub;
  c.BagTypeList = std::move(bags);
  c.BallType = BallType::Pure;
  c.BallColor = BallColor::Red;  // ball 3
  c.Value = std::move(value);
  return c;
}

// The row a language text should give: the Value filled in, each marker an icon.
std::string Expected(int id, int language, const std::string& value) {
  // Starts from the stored text of the language, so the test checks how the markers are filled and
  // not the wording.
  std::string s = LocalDataMgr::GetLanguageText(id, language);
  // Searches from the start after each replacement, which ends only because the value does not
  // itself contain the marker; 3 is the marker's length.
  for (size_t at; (at = s.find("{0}")) != std::string::npos;) s.replace(at, 3, value);
  // Neither marker is the beginning of the other and the icon names contain no marker, so the
  // order does not matter and both loops end.
  for (auto [marker, icon] : {std::pair{"#BALL", "[Ball]"}, std::pair{"#BAG", "[Bag]"}})
    for (size_t at; (at = s.find(marker)) != std::string::npos;) s.replace(at, std::strlen(marker), icon);
  return s;
}

}  // namespace

using Bars = PlayScreenFixture;

TEST_F(Bars, ConditionRowsReadTheirSentenceWithIconsInEveryLanguage) {
  struct Case {
    CheckpointCond cond;
    int id;  ///< 0: the empty sentence
  };
  // For any-count pocket conditions the set of pockets picks the sentence: the four corners give
  // 10801, the left pair 10802. A set without a sentence of its own, such as top and top left,
  // gives an empty row, as does a type that has none.
  const std::vector<Bag> corners = {Bag::LeftTop, Bag::LeftBottom, Bag::RightTop, Bag::RightBottom};
  const Case cases[] = {
      {Cond(Type::FirstIntoBag, Sub::OneBall, {Bag::Top}), 10000},
      {Cond(Type::HollowBall, Sub::OneBall), 10100},
      {Cond(Type::HollowBall, Sub::AnyCount), 10101},
      {Cond(Type::HollowBall, Sub::AnyFlower), 10102},
      {Cond(Type::HollowBall, Sub::AnyPure), 10103},
      {Cond(Type::NotMoveBall, Sub::OneBall), 10200},
      {Cond(Type::NotMoveBall, Sub::AnyPure), 10201},
      {Cond(Type::NotMoveBall, Sub::AnyFlower), 10202},
      {Cond(Type::NoCollisionEdge, Sub::AllBall), 10300},
      {Cond(Type::NoCollisionEdge, Sub::OneBall), 10301},
      {Cond(Type::ManyBall, Sub::AnyCount), 10400},
      {Cond(Type::RelayBall, Sub::OneBall), 10500},
      {Cond(Type::RelayBall, Sub::AnyCount), 10501},
      {Cond(Type::BarbBall, Sub::OneBall), 10600},
      {Cond(Type::BarbBall, Sub::AnyCount), 10601},
      {Cond(Type::TurnOverBall, Sub::OneBall), 10700},
      {Cond(Type::TurnOverBall, Sub::AnyCount), 10701},
      {Cond(Type::IntoBag, Sub::OneBall, {Bag::Bottom}), 10800},
      {Cond(Type::IntoBag, Sub::AnyCount, corners), 10801},
      {Cond(Type::IntoBag, Sub::AnyCount, {Bag::LeftTop, Bag::LeftBottom}), 10802},
      {Cond(Type::IntoBag, Sub::AnyCount, {Bag::RightTop, Bag::RightBottom}), 10803},
      {Cond(Type::IntoBag, Sub::AnyCount, {Bag::Top, Bag::Bottom}), 10804},
      {Cond(Type::IntoBag, Sub::AnyCount, {Bag::LeftTop, Bag::Top, Bag::RightTop}), 10805},
      {Cond(Type::IntoBag, Sub::AnyCount, {Bag::LeftBottom, Bag::Bottom, Bag::RightBottom}), 10806},
      {Cond(Type::IntoBag, Sub::AnyCount, {Bag::Top, Bag::LeftTop}), 0},
      {Cond(Type::ALLCombo, Sub::None), 0},
  };
  // One row serves all 26 conditions in three languages, so each Init must fully replace what the
  // last one showed, also when the new sentence is empty.
  CheckpointCondSlot* row = CheckpointCondSlot::Create(scene->Find("Canvas"), 900, 0);
  for (LanguageType lang : {LanguageType::Chinese, LanguageType::English, LanguageType::Portuguese}) {
    UserDataMgr::SetLanguage(lang);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(int(lang)) + " text " + std::to_string(c.id));
      row->Init(c.cond);
      EXPECT_EQ(row->Shown(), c.id ? Expected(c.id, int(lang), "2") : "");
    }
  }
  // Changing the language while it shows rewrites it at once.
  row->Init(cases[0].cond);
  // The loop ended in Portuguese, so this is a real change, and no Init follows: the row has to
  // rewrite itself.
  UserDataMgr::SetLanguage(LanguageType::English);
  EXPECT_EQ(row->Shown(), Expected(10000, 1, "2"));
}

TEST_F(Bars, ConditionRowStarAndSoundFollowCompletion) {
  CheckpointCondSlot* row = CheckpointCondSlot::Create(scene->Find("Canvas"), 900, 0);
  CheckpointCond c = Cond(Type::ManyBall, Sub::AnyCount);
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    // Hidden first, so that the visible row checked below is the work of Init.
    row->Hide();
    played.clear();
    c.IsComplete = complete;
    row->Init(c);
    EXPECT_TRUE(row->gameObject().activeSelf());
    EXPECT_EQ(row->starImage.lock()->color.a == 1.0f, complete);
    // The sound belongs to a completed condition only; the list was cleared just before Init, so
    // the first pass cannot lend its sounds to the second.
    EXPECT_EQ(PlayedCount("Audio/SE/get_star"), complete ? 1 : 0);
  }
}

TEST(CountDownText, HoursOnlyWhenThereAreAny) {
  struct Case {
    int64_t seconds;
    const char* text;
  };
  // 3599 is the last value without hours and 3600 the first with them; 3723 is 3600 + 2 * 60 + 3,
  // so 01:02:03. A negative rest shows as zero.
  const Case cases[] = {{0, "00:00"},       {59, "00:59"},       {299, "04:59"},
                        {3599, "59:59"},    {3600, "01:00:00"},  {3723, "01:02:03"},
                        {-5, "00:00"}};
  for (const auto& c : cases) EXPECT_EQ(CountDownCtl::Format(c.seconds), c.text) << c.seconds;
}

TEST_F(Bars, EnergyBarCountsDownToTheNextPointOnTheClock) {
  // The test moves this clock by hand, which makes the remaining seconds exact whatever the real
  // time is.
  plat::FakeClock clock(*plat::DateTime::FromParts(2026, 3, 1, 12, 0, 0));
  auto title = screens().titleCommonPanel.lock();
  PhyFrame* bar = scene->Find("Canvas/TitleCommonPanel/PhyFrame")->GetComponent<PhyFrame>();
  auto countDown = bar->countDownCtl.lock();
  struct Case {
    const char* name;
    int32_t phy;
    double lastRefillAgo;
    bool shown;
    const char* text;
    double fill;
  };
  // A point takes 300 seconds and the bar is full at 20: refilled 100 s ago leaves 200 s, 03:20,
  // and 19 of 20 fills 0.95. At full energy there is nothing to wait for, so the countdown is
  // hidden.
  const Case cases[] = {{"full", 20, 100, false, "", 1.0},
                        {"one short, refilled 100 s ago", 19, 100, true, "03:20", 0.95},
                        {"empty, just refilled", 0, 0, true, "05:00", 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UserDataMgr::UserData().Phy = c.phy;
    UserDataMgr::UserData().LastReplyPhyTime = clock.Now().AddSeconds(-c.lastRefillAgo);
    // The values above are written straight into the user data, so the panel is closed and opened
    // again to make the bar read them.
    title->Hide(false, 0, {});
    title->Show(false, 0, {});
    EXPECT_EQ(bar->text_phy.lock()->text, std::to_string(c.phy));
    EXPECT_NEAR(bar->scrollBar.lock()->fillAmount, c.fill, 1e-9);
    EXPECT_EQ(countDown->gameObject().activeSelf(), c.shown);
    // A hidden countdown may hold an old text, so the text counts only while it shows.
    if (c.shown) {
      EXPECT_EQ(countDown->text_time.lock()->text, c.text);
    }
  }
  // The clock runs on: the text follows within a tenth of a second.
  UserDataMgr::UserData().Phy = 19;
  UserDataMgr::UserData().LastReplyPhyTime = clock.Now().AddSeconds(-100);
  // Tells the open bar that the energy has changed; it would otherwise go on counting from the
  // last row, where the refill had only just happened.
  EventMgr::Tigger<GameEvent::UO_AddPhy>(0);
  // 300 - 100 - 61 leaves 139 seconds, 02:19. Moving the clock changes no text by itself; the
  // ticks after it let the countdown read the new time.
  clock.Advance(61);
  Tick(8);
  EXPECT_EQ(countDown->text_time.lock()->text, "02:19");
  // At the end it stops at zero and calls once.
  int calls = 0;
  countDown->Init(clock.Now().AddSeconds(2), [&] { ++calls; });
  // Goes three seconds past the end, so the countdown meets a negative rest and must still show
  // zero.
  clock.Advance(5);
  Tick(10);
  EXPECT_EQ(countDown->text_time.lock()->text, "00:00");
  EXPECT_EQ(calls, 1);
  Tick(10);
  // The end stays in the past during these ticks, so a countdown that did not stop itself would
  // call again.
  EXPECT_EQ(calls, 1);
}

TEST_F(Bars, GoldBarCountsUpAndItsAdvertisementPaysByLevel) {
  struct Case {
    int32_t passed;
    int64_t gold;
  };
  // The pay is 500 for each level passed, taken as at least 1 and at most 200: 0 still pays 500, 7
  // pays 3500, and 250 pays the same 100000 as 200.
  for (Case c : {Case{0, 500}, Case{1, 500}, Case{7, 3500}, Case{200, 100000}, Case{250, 100000}})
    EXPECT_EQ(GoldFrame::AdsGold(c.passed), c.gold) << c.passed;

  GoldFrame* bar = scene->Find("Canvas/TitleCommonPanel/GoldFrame")->GetComponent<GoldFrame>();
  UserDataMgr::UserData().Checkpoint = 7;
  const int64_t before = UserDataMgr::UserData().Gold;
  bar->OnBtn_PlayAds();  // the desktop advertisement grants at once
  EXPECT_EQ(UserDataMgr::UserData().Gold, before + 3500);
  // The stored gold jumps at once while the shown number follows, so the two differ right after
  // the grant.
  EXPECT_NEAR(bar->shown(), double(before), 1);  // counting starts from the old gold
  Tick(30);
  EXPECT_GT(bar->shown(), double(before));
  // Halfway through the 60 ticks the number must lie strictly between old and new, which rules out
  // both a jump and a count that never started.
  EXPECT_LT(bar->shown(), double(before + 3500));
  Tick(30);
  EXPECT_EQ(bar->text_gold.lock()->text, Tools::Convert_Gold(before + 3500));
}
