/*
 * Checks how a level condition becomes a readable sentence: TextId picks a text number, Split cuts
 * that text into word, ball and pocket pieces, and Build gives the whole line in one language. One
 * fixture runs on the game's own language table and looks for gaps in it; the other writes a tiny
 * table into a temporary folder, so that cutting and filling can be checked on texts chosen for
 * their edges. Both point the static ResourceStore at their folder before calling
 * LocalDataMgr::Init, and reset the root when the test ends.
 */
#include "leveldata/CondSentence.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>

#include "leveldata/LocalDataMgr.h"
#include "leveldata/ResourceCheck.h"
#include "platform/store/ResourceStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using testing_support::LogCapture;
using testing_support::TempDir;
using Type = CheckpointCondType;
using Sub = CheckpointCondSubType;
using Bag = BallBagType;
using Kind = CondSentence::PieceKind;

namespace {

// These numbers are passed to Build and are also what the language source hands back, so they must
// keep the numbering LocalDataMgr uses.
constexpr int kChinese = 0, kEnglish = 1, kPortuguese = 2;

// The defaults describe a condition that names no object ball. Leaving out the pockets gives a
// list that is present but empty; a test that wants no list at all has to reset BagTypeList
// itself. Value, in contrast, starts out as absent.
CheckpointCond Cond(Type type, Sub sub, std::vector<Bag> bags = {}, BallType ball = BallType::Main,
                    BallColor color = BallColor::None, std::optional<std::string> value = {}) {
  CheckpointCond c;
  c.CondType = type;
  c.SubType = sub;
  c.BagTypeList = std::move(bags);
  c.BallType = ball;
  c.BallColor = color;
  c.Value = std::move(value);
  return c;
}

/// The game's own language table.
class CondSentenceGame : public ::testing::Test {
 protected:
  // The root has to be set before Init, because Init loads the language table from whatever folder
  // the store points at.
  void SetUp() override {
    plat::ResourceStore::SetRoot(VC_RESOURCES_DIR);
    LocalDataMgr::Init();
  }
  // The root is static and would otherwise carry over into the next test in the same program.
  void TearDown() override { plat::ResourceStore::SetRoot({}); }
};

TEST_F(CondSentenceGame, EnglishSentences) {
  struct Case {
    CheckpointCond cond;
    std::string text;
  };
  // The expected ball numbers follow from kind and colour. A solid takes the number of its colour,
  // so Pure Red is the 3 ball, and a stripe of the same colour is eight higher, so Flower Red is 3
  // + 8 = 11. Likewise Brown gives 7 and 15.
  const std::vector<Case> cases = {
      {Cond(Type::FirstIntoBag, Sub::OneBall, {Bag::LeftTop}, BallType::Pure, BallColor::Yellow),
       "Pocket the 1 ball into the top-left pocket on your first shot"},
      {Cond(Type::FirstIntoBag, Sub::AnyCount, {Bag::RightTop}, BallType::Flower, BallColor::Blue,
            "2"),
       "Pocket the 10 ball into the top-right pocket on your first shot"},
      {Cond(Type::HollowBall, Sub::OneBall, {}, BallType::Black8),
       "Pocket the 8 ball without it touching a cushion"},
      {Cond(Type::HollowBall, Sub::AnyCount, {}, BallType::Main, BallColor::None, "3"),
       "Pocket 3 balls that touch no cushion"},
      {Cond(Type::HollowBall, Sub::AnyFlower, {}, BallType::Main, BallColor::None, "2"),
       "Pocket 2 stripes that touch no cushion"},
      {Cond(Type::HollowBall, Sub::AnyPure, {}, BallType::Main, BallColor::None, "4"),
       "Pocket 4 solids that touch no cushion"},
      {Cond(Type::NotMoveBall, Sub::OneBall, {}, BallType::Flower, BallColor::Red),
       "Leave the 11 ball untouched"},
      {Cond(Type::NotMoveBall, Sub::AnyPure), "Leave every solid untouched"},
      {Cond(Type::NotMoveBall, Sub::AnyFlower), "Leave every stripe untouched"},
      {Cond(Type::NoCollisionEdge, Sub::AllBall),
       "Don't let any ball, even the cue ball, touch a cushion"},
      {Cond(Type::NoCollisionEdge, Sub::OneBall), "Don't let the cue ball touch a cushion"},
      {Cond(Type::ManyBall, Sub::AnyCount, {}, BallType::Main, BallColor::None, "2"),
       "Pocket two or more balls in one shot"},
      {Cond(Type::RelayBall, Sub::OneBall, {}, BallType::Pure, BallColor::Brown),
       "Pocket the 7 ball without the cue ball touching it"},
      {Cond(Type::RelayBall, Sub::AnyCount, {}, BallType::Main, BallColor::None, "2"),
       "Pocket balls that the cue ball never touches"},
      {Cond(Type::BarbBall, Sub::OneBall, {}, BallType::Flower, BallColor::Brown),
       "Pocket the 15 ball with the cue ball coming off a cushion first"},
      {Cond(Type::BarbBall, Sub::AnyCount, {}, BallType::Main, BallColor::None, "2"),
       "Pocket balls with the cue ball coming off a cushion first"},
      {Cond(Type::TurnOverBall, Sub::OneBall, {}, BallType::Pure, BallColor::Green),
       "Bank the 6 ball into a pocket off a cushion"},
      {Cond(Type::TurnOverBall, Sub::AnyCount), "Pocket balls with bank shots"},
      // An empty pocket list means any pocket; a longer one shows its first pocket.
      {Cond(Type::IntoBag, Sub::OneBall, {}, BallType::Pure, BallColor::Yellow),
       "Pocket the 1 ball into any pocket"},
      {Cond(Type::IntoBag, Sub::OneBall, {Bag::Bottom, Bag::LeftTop}, BallType::Pure,
            BallColor::Red),
       "Pocket the 3 ball into the bottom middle pocket"},
      // Counted pocketing picks its text by the set of pockets, whatever their order.
      {Cond(Type::IntoBag, Sub::AnyCount,
            {Bag::RightBottom, Bag::LeftTop, Bag::LeftBottom, Bag::RightTop}, BallType::Main,
            BallColor::None, "5"),
       "Pocket 5 balls into the corner pockets"},
      {Cond(Type::IntoBag, Sub::AnyCount, {Bag::LeftBottom, Bag::LeftTop, Bag::LeftTop},
            BallType::Main, BallColor::None, "2"),
       "Pocket 2 balls into the two left pockets"},
      {Cond(Type::IntoBag, Sub::AnyCount, {Bag::RightTop, Bag::RightBottom}, BallType::Main,
            BallColor::None, "3"),
       "Pocket 3 balls into the two right pockets"},
      {Cond(Type::IntoBag, Sub::AnyCount, {Bag::Top, Bag::Bottom}, BallType::Main,
            BallColor::None, "10"),
       "Pocket 10 balls into the middle pockets"},
      {Cond(Type::IntoBag, Sub::AnyCount, {Bag::RightTop, Bag::Top, Bag::LeftTop},
            BallType::Main, BallColor::None, "4"),
       "Pocket 4 balls into the three top pockets"},
      {Cond(Type::IntoBag, Sub::AnyCount, {Bag::LeftBottom, Bag::Bottom, Bag::RightBottom},
            BallType::Main, BallColor::None, "6"),
       "Pocket 6 balls into the three bottom pockets"},
  };
  // Cases run in one loop with EXPECT, so a wrong sentence doesn't hide the ones after it. The
  // kind and sub-kind are printed because two similar sentences are hard to trace back to their
  // entry.
  for (const Case& c : cases) {
    EXPECT_EQ(CondSentence::Build(c.cond, kEnglish), c.text)
        << "kind " << static_cast<int>(c.cond.CondType) << ", sub-kind "
        << static_cast<int>(c.cond.SubType);
  }
}

TEST_F(CondSentenceGame, CombinationsWithoutSentenceAreEmpty) {
  // The entries have no sentence for different reasons: the kind has no text at all, the kind has
  // texts but not for this sub-kind, the kind's number is unknown, or the pockets match none of
  // the named groups. A single corner pocket also belongs to the last sort, since a group text
  // needs its full set.
  const std::vector<CheckpointCond> cases = {
      Cond(Type::None, Sub::OneBall),
      Cond(Type::ALLCombo, Sub::AllBall),
      Cond(Type::CaromBall, Sub::OneBall),
      Cond(Type::CaromBall, Sub::AnyCount, {}, BallType::Main, BallColor::None, "2"),
      Cond(Type::NotMoveBall, Sub::AllBall),
      Cond(Type::NoCollisionEdge, Sub::AnyPure),
      Cond(Type::HollowBall, Sub::AllBall),
      Cond(Type::IntoBag, Sub::AnyPure),
      Cond(Type::RelayBall, Sub::None),
      Cond(static_cast<Type>(42), Sub::OneBall),
      // Counted pocketing into a set that is no named group.
      Cond(Type::IntoBag, Sub::AnyCount, {Bag::Top, Bag::LeftTop}, BallType::Main,
           BallColor::None, "3"),
      Cond(Type::IntoBag, Sub::AnyCount, {Bag::LeftTop}, BallType::Main, BallColor::None, "3"),
      Cond(Type::IntoBag, Sub::AnyCount, {}, BallType::Main, BallColor::None, "3"),
  };
  // The trace adds the kind and sub-kind to every failure inside the loop body, including those
  // from the inner language loop.
  for (const CheckpointCond& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.CondType)) + ", sub-kind " +
                 std::to_string(static_cast<int>(c.SubType)));
    // Zero is the answer for "no text". The tests and the level data rely on it never being the
    // number of a real sentence.
    EXPECT_EQ(CondSentence::TextId(c), 0);
    for (int language : {kChinese, kEnglish, kPortuguese})
      EXPECT_EQ(CondSentence::Build(c, language), "");
    // The row still gets its one (empty) text piece.
    EXPECT_EQ(CondSentence::Split(c, kEnglish), std::vector<CondSentence::Piece>{{}});
  }
  // A missing pocket list is the empty set.
  CheckpointCond noList = Cond(Type::IntoBag, Sub::AnyCount);
  // Cond produced an empty list, which the last entry above already covers. The reset makes the
  // optional hold nothing, so this line checks that TextId copes without a list to look into.
  noList.BagTypeList.reset();
  EXPECT_EQ(CondSentence::TextId(noList), 0);
}

TEST_F(CondSentenceGame, ChineseAndPortugueseAndThePlayersLanguage) {
  // One named ball and one named pocket, so each translation has to fill both markers, in the word
  // order of its own language.
  CheckpointCond c = Cond(Type::IntoBag, Sub::OneBall, {Bag::RightBottom}, BallType::Pure,
                          BallColor::Red);
  EXPECT_EQ(CondSentence::Build(c, kChinese), "将3号球打进右下袋");
  EXPECT_EQ(CondSentence::Build(c, kPortuguese), "Mande a bola 3 para a caçapa inferior direita");
  // Here the pockets are part of the fixed text for the group, and only the count 3 is filled in.
  CheckpointCond counted = Cond(Type::IntoBag, Sub::AnyCount, {Bag::Top, Bag::Bottom},
                                BallType::Main, BallColor::None, "3");
  EXPECT_EQ(CondSentence::Build(counted, kChinese), "把3颗球打进两个中袋");
  EXPECT_EQ(CondSentence::Build(counted, kPortuguese), "Encaçape 3 bolas nas caçapas do meio");

  int language = kPortuguese;
  LocalDataMgr::SetLanguageSource([&] { return language; });
  EXPECT_EQ(CondSentence::Build(c), "Mande a bola 3 para a caçapa inferior direita");
  // The source isn't registered again after this change. The next Build still answers in Chinese,
  // which shows that the language is asked for at each call and not remembered from the first one.
  language = kChinese;
  EXPECT_EQ(CondSentence::Build(c), "将3号球打进右下袋");
}

/// The markers and placeholders of a text, in order of appearance.
std::multiset<std::string> Markers(const std::string& text) {
  // The pattern is static so that it's compiled once; the editor test calls this function
  // thousands of times.
  static const std::regex marker(R"(\{[0-9]+\}|#BALL|#BAG)");
  // A multiset compares equal whatever the order, so a translation may name the pocket before the
  // ball. It still counts repeats: "#BAG and #BAG" gives two entries and differs from a text with
  // a single #BAG.
  std::multiset<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), marker);
       it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

// A plain search by number that returns a pointer into the manager's own list, not a copy. It
// returns null when the number is absent, so callers assert on the result before they read from
// it.
const LanguageConfig* FindText(int id) {
  for (const LanguageConfig& c : LocalDataMgr::GetLanguageConfig())
    if (c.ID == id) return &c;
  return nullptr;
}

// Every kind, sub-kind and pocket set the condition editor can choose: each that has a text id
// has its text in all three languages, with the same markers, the Value placeholder exactly
// when the rule formats with Value, and the ball and pocket markers only where a ball is named.
TEST_F(CondSentenceGame, EveryEditorConditionHasItsSentenceInAllLanguages) {
  // The shipped files must load without a single reported problem; otherwise a text could be
  // missing below because its entry was refused.
  EXPECT_TRUE(LocalDataMgr::GetInitProblems().empty());
  std::set<int> idsSeen;
  // Twelve kinds, six sub-kinds and 64 pocket sets make 4608 conditions. A new kind or sub-kind
  // needs these limits raised, or it's never tried here.
  for (int type = 0; type <= 11; ++type) {
    for (int sub = 0; sub <= 5; ++sub) {
      for (int mask = 0; mask < 64; ++mask) {
        std::vector<Bag> bags;
        // Bit b - 1 of the mask stands for pocket b. Mask 5, binary 101, gives pockets 1 and 3;
        // mask 0 gives the empty list and mask 63 all six pockets.
        for (int b = 1; b <= 6; ++b)
          if (mask & (1 << (b - 1))) bags.push_back(static_cast<Bag>(b));
        CheckpointCond c = Cond(static_cast<Type>(type), static_cast<Sub>(sub), bags,
                                BallType::Pure, BallColor::Blue, "4");
        const int id = CondSentence::TextId(c);
        // Conditions without a text are passed over here. A kind that lost its text by mistake
        // would slip through at this point, and is caught by the comparison of the collected
        // numbers at the end.
        if (id == 0) continue;
        idsSeen.insert(id);
        SCOPED_TRACE("kind " + std::to_string(type) + ", sub-kind " + std::to_string(sub) +
                     ", text " + std::to_string(id));
        const LanguageConfig* text = FindText(id);
        // ASSERT and not EXPECT, because the lines that follow read through the pointer.
        ASSERT_NE(text, nullptr);
        // The English text serves as the yardstick. A marker dropped or doubled in either
        // translation shows up as a difference from it.
        const std::multiset<std::string> markers = Markers(text->English);
        for (const std::string* t : {&text->Chinese, &text->English, &text->Portuguese}) {
          EXPECT_FALSE(t->empty());
          EXPECT_EQ(t->find('\n'), std::string::npos);
          EXPECT_EQ(Markers(*t), markers) << *t;
        }
        // Both directions matter. A placeholder in a text whose rule doesn't use Value would reach
        // the player as a literal {0}, and a rule that uses Value with no placeholder would lose
        // the count.
        EXPECT_EQ(markers.count("{0}") > 0, CondSentence::UsesValue(c));
        // The first-shot text serves every sub-kind and always names the ball.
        if (c.SubType != Sub::OneBall && c.CondType != Type::FirstIntoBag) {
          EXPECT_EQ(markers.count("#BALL"), 0u);
          EXPECT_EQ(markers.count("#BAG"), 0u);
        } else if (c.SubType == Sub::OneBall && c.CondType != Type::ManyBall) {
          EXPECT_GT(markers.count("#BALL"), 0u);
        }
        for (int language : {kChinese, kEnglish, kPortuguese}) {
          // A finished sentence may hold no marker, and no question mark either, since "?" is what
          // stands in for a ball or pocket that can't be named.
          std::string built = CondSentence::Build(c, language);
          EXPECT_TRUE(Markers(built).empty()) << built;
          EXPECT_EQ(built.find('?'), std::string::npos) << built;
        }
      }
    }
  }
  // Equality works both ways: it fails when a listed text can no longer be reached by any
  // condition, and also when a condition starts to use a number that isn't listed. Adding a
  // sentence therefore means adding its number here.
  const std::set<int> expected = {10000, 10100, 10101, 10102, 10103, 10200, 10201, 10202,
                                  10300, 10301, 10400, 10500, 10501, 10600, 10601, 10700,
                                  10701, 10800, 10801, 10802, 10803, 10804, 10805, 10806};
  EXPECT_EQ(idsSeen, expected);
}

// Every ball and pocket a condition can name has its name in every language.
TEST_F(CondSentenceGame, EveryBallAndPocketHasItsName) {
  for (int language : {kChinese, kEnglish, kPortuguese}) {
    std::set<std::string> names;
    // Ball names sit in consecutive entries, so ball n is found at BallNameId + n, with 0 for the
    // cue ball.
    for (int n = 0; n <= 15; ++n) {
      const LanguageConfig* text = FindText(CondSentence::BallNameId + n);
      ASSERT_NE(text, nullptr) << "ball " << n;
      names.insert(CondSentence::BallName(n, language));
    }
    // The entry without a value stands for "any pocket" and takes offset 0 from BagNameId; the six
    // real pockets use their own numbers as offsets.
    std::optional<Bag> bags[] = {std::nullopt, Bag::LeftTop, Bag::Top,        Bag::RightTop,
                                 Bag::LeftBottom, Bag::Bottom, Bag::RightBottom};
    for (auto bag : bags) {
      ASSERT_NE(FindText(CondSentence::BagNameId + (bag ? static_cast<int>(*bag) : 0)), nullptr);
      names.insert(CondSentence::BagName(bag, language));
    }
    // All distinct, so no two balls or pockets read alike.
    EXPECT_EQ(names.size(), 16u + 7u) << "language " << language;
  }
}

/// A small language table of made-up texts, to show how texts are cut and filled.
class CondSentenceFixture : public ::testing::Test {
 protected:
  // The stream is a temporary that closes at the end of its statement, so the file is fully
  // written before Init reads it. The table is kept sparse on purpose: ball 3 and pocket 2 have
  // names, and number 10400 has no text, which the bad-input test depends on.
  void SetUp() override {
    std::filesystem::create_directories(dir.path / "Json");
    std::ofstream(dir.path / "Json" / "LanguageConfig.json") << R"([
      {"ID": 10100, "Chinese": "#BALL起", "English": "#BALL starts", "Portuguese": "#BALL começa"},
      {"ID": 10800, "Chinese": "#BAG与#BAG", "English": "#BAG and #BAG",
       "Portuguese": "#BAG e #BAG"},
      {"ID": 10000, "Chinese": "#BALL#BAG", "English": "#BALL#BAG", "Portuguese": "#BALL#BAG"},
      {"ID": 10101, "Chinese": "{0}与{0}", "English": "{0} then {0}", "Portuguese": "{0} e {0}"},
      {"ID": 10500, "Chinese": "保留{0}", "English": "keeps {0}", "Portuguese": "mantém {0}"},
      {"ID": 11003, "Chinese": "三", "English": "three", "Portuguese": "três"},
      {"ID": 11100, "Chinese": "任意", "English": "any", "Portuguese": "qualquer"},
      {"ID": 11102, "Chinese": "上", "English": "top", "Portuguese": "cima"}])";
    plat::ResourceStore::SetRoot(dir.path);
    LocalDataMgr::Init();
  }
  void TearDown() override { plat::ResourceStore::SetRoot({}); }
  // The -1 and the empty last field mean "no ball" and "no pocket", the values a piece of plain
  // words carries.
  static CondSentence::Piece Text(std::string t) { return {Kind::Text, std::move(t), -1, {}}; }
  // TearDown runs before the members are destroyed, so the store no longer points at this folder
  // when it goes away.
  TempDir dir;
  // It exists from construction on, so it also collects what Init logs during SetUp.
  LogCapture log;
};

TEST_F(CondSentenceFixture, TextStartingWithTheBallGivesAnEmptyPieceFirst) {
  CheckpointCond c = Cond(Type::HollowBall, Sub::OneBall, {}, BallType::Pure, BallColor::Red);
  // Pieces alternate between words and markers and both ends are words, so a text that opens with
  // a marker gets an empty piece in front. Callers can count on markers at odd positions.
  std::vector<CondSentence::Piece> expected = {
      Text(""), {Kind::Ball, "three", 3, {}}, Text(" starts")};
  EXPECT_EQ(CondSentence::Split(c, kEnglish), expected);
  // Format gives the text before the markers are replaced, which is the form Split works from.
  EXPECT_EQ(CondSentence::Format(c, kEnglish), "#BALL starts");
}

TEST_F(CondSentenceFixture, EveryPocketMarkerShowsTheFirstPocket) {
  CheckpointCond c = Cond(Type::IntoBag, Sub::OneBall, {Bag::Top, Bag::Bottom});
  // Two markers and two pockets, yet both pieces show Top: a marker's position in the text doesn't
  // select the matching entry of the list.
  std::vector<CondSentence::Piece> expected = {Text(""), {Kind::Bag, "top", -1, Bag::Top},
                                               Text(" and "), {Kind::Bag, "top", -1, Bag::Top},
                                               Text("")};
  EXPECT_EQ(CondSentence::Split(c, kEnglish), expected);
  EXPECT_EQ(CondSentence::Build(c, kEnglish), "top and top");

  // Without pockets the icon has no pocket, and its words say any pocket.
  c.BagTypeList = std::vector<Bag>{};
  // Index 1 is the first marker, after the empty text piece at index 0.
  EXPECT_EQ(CondSentence::Split(c, kEnglish)[1], (CondSentence::Piece{Kind::Bag, "any", -1, {}}));
  // No list at all must read the same as an empty list.
  c.BagTypeList.reset();
  EXPECT_EQ(CondSentence::Build(c, kPortuguese), "qualquer e qualquer");
}

TEST_F(CondSentenceFixture, AdjacentMarkersKeepTheEmptyPieceBetweenThem) {
  CheckpointCond c =
      Cond(Type::FirstIntoBag, Sub::OneBall, {Bag::Top}, BallType::Pure, BallColor::Red);
  // Two markers give 2 * 2 + 1 = 5 pieces, even though the text "#BALL#BAG" has no words in it.
  std::vector<CondSentence::Piece> expected = {Text(""), {Kind::Ball, "three", 3, {}}, Text(""),
                                               {Kind::Bag, "top", -1, Bag::Top}, Text("")};
  EXPECT_EQ(CondSentence::Split(c, kEnglish), expected);
  EXPECT_EQ(CondSentence::Build(c, kChinese), "三上");
}

TEST_F(CondSentenceFixture, ValueFillsEveryPlaceholderOnlyWhereTheRuleSaysSo) {
  // The text for this condition is "{0} then {0}", so replacing just the first placeholder would
  // leave "7 then {0}".
  CheckpointCond counted =
      Cond(Type::HollowBall, Sub::AnyCount, {}, BallType::Main, BallColor::None, "7");
  EXPECT_EQ(CondSentence::Build(counted, kEnglish), "7 then 7");
  // A text without Value in the rule is shown as written, even with a Value present.
  CheckpointCond relay =
      Cond(Type::RelayBall, Sub::OneBall, {}, BallType::Main, BallColor::None, "7");
  EXPECT_EQ(CondSentence::Build(relay, kEnglish), "keeps {0}");
  // A missing Value fills in nothing.
  counted.Value.reset();
  // The words around the placeholders stay, spaces included: "{0} e {0}" becomes " e ".
  EXPECT_EQ(CondSentence::Build(counted, kPortuguese), " e ");
}

TEST_F(CondSentenceFixture, BadInputIsLoggedAndNeverBreaksTheSentence) {
  // A ball that is no known ball.
  CheckpointCond c = Cond(Type::HollowBall, Sub::OneBall, {}, BallType::None);
  std::vector<CondSentence::Piece> pieces = CondSentence::Split(c, kEnglish);
  // The size is asserted first because the next line indexes into the result.
  ASSERT_EQ(pieces.size(), 3u);
  // The piece keeps its Ball kind so that the row's layout is unchanged, while "?" and -1 say that
  // there's no ball to draw.
  EXPECT_EQ(pieces[1], (CondSentence::Piece{Kind::Ball, "?", -1, {}}));
  EXPECT_TRUE(log.Has({"no known ball"}));
  // A pocket number outside 1-6.
  c = Cond(Type::IntoBag, Sub::OneBall, {static_cast<Bag>(9)});
  EXPECT_EQ(CondSentence::Build(c, kEnglish), "? and ?");
  EXPECT_TRUE(log.Has({"unknown pocket 9"}));
  // A text the table lacks gives the empty sentence.
  c = Cond(Type::ManyBall, Sub::AnyCount);
  // TextId works from the condition alone and doesn't look in the table, so it still returns a
  // number here. Only Build notices that the entry is absent.
  EXPECT_EQ(CondSentence::TextId(c), 10400);
  EXPECT_EQ(CondSentence::Build(c, kEnglish), "");
}

// The level check reports a hero condition whose row would be blank, naming level and entry.
TEST_F(CondSentenceFixture, LevelCheckReportsConditionsWithoutSentence) {
  // The fields shared by both conditions below, without braces, so that each can put its own
  // CondType and SubType in front.
  const std::string cond = R"("BagTypeList": [], "BallType": 1, "BallColor": 1, "Value": "",
      "Reach": 0, "IsComplete": false, "IsFail": false)";
  std::filesystem::create_directories(dir.path / "Json" / "CondPoint");
  std::ofstream(dir.path / "Json" / "CondPoint" / "Checkpoint_1.json")
      << R"({"ID": 1, "CheckpointType": 1, "TableLayout": 1, "BallList": [{"Type": 0}],
             "CheckpointCondList": [{"CondType": 6, "SubType": 1, )" + cond + R"(},
                                    {"CondType": 1, "SubType": 0, )" + cond + "}]}";
  // The first condition has a text in the small table and the second, of kind 1, has none. Exactly
  // one problem proves that the sound condition isn't reported as well, and the index in the
  // message counts from 0.
  ResourceCheck check;
  check.CheckCondSentences();
  ASSERT_EQ(check.problems.size(), 1u) << ::testing::PrintToString(check.problems);
  EXPECT_NE(check.problems[0].find("Json/CondPoint/Checkpoint_1\": CheckpointCondList[1]: no "
                                   "Chinese sentence for condition kind 1"),
            std::string::npos)
      << check.problems[0];
}

}  // namespace
