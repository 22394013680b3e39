// Picture-glyph text: characters map to glyph images laid out in a row.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/TemplateRegistry.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/EffectArt.h"
#include "presentation/EffectFixture.h"
#include "presentation/UIText.h"
#include "support/LogCapture.h"

using testing_support::EffectScene;
using testing_support::LogCapture;

namespace {

// Builds picture-glyph texts and checks the child images they produce. Setting a string only
// stores it; the glyph children and the rect width are rebuilt on the next tick, so the tests tick
// before reading glyphs. Log lines are counted as well, since a missing glyph or template is to be
// reported once and not on every frame. The sheet tests at the end need no scene and examine the
// glyph pictures directly.
struct GlyphTextTest : EffectScene {
  // The Text is added before the UIText that reads it. The width of 10 is a placeholder that the
  // layout must replace, while the height of 90 must survive.
  UIText* MakeText(const std::string& initial = "") {
    plat::GameObject* go = scene->CreateObject("Gold", canvas);
    go->AddComponent<plat::RectTransform>()->sizeDelta = {10, 90};
    go->AddComponent<plat::Text>()->text = initial;
    go->AddComponent<plat::HorizontalLayoutGroup>();
    return go->AddComponent<UIText>();
  }
  static double GlyphWidth(const std::string& c) {
    auto s = EffectArt::Find("UI/artwords01", "artwords01_" + c);
    // A missing glyph gives -1, a width no real picture has, so it cannot pass for an empty one.
    return s ? EffectArt::NativeSize(*s).x : -1;
  }
};

TEST_F(GlyphTextTest, StringsMapToTheirGlyphsInOrderAndSizeTheRect) {
  struct Case {
    std::string text;
    std::vector<std::string> glyphs;
    bool logs;
  };
  // Characters without a glyph are left out and the rest keep their order: 12a shows 1 and 2. The
  // Chinese character takes several bytes in UTF-8, yet it must lead to a single log line and no
  // stray glyphs.
  for (const Case& c : std::vector<Case>{
           {"+1.5K", {"+", "1", ".", "5", "K"}, false},
           {"2.5Mx3", {"2", ".", "5", "M", "x", "3"}, false},
           {"12a", {"1", "2"}, true},
           {"中9", {"9"}, true},
       }) {
    SCOPED_TRACE(c.text);
    UIText* t = MakeText();
    t->SetText(c.text);
    LogCapture log;
    engine.Tick(1.0 / 60);
    auto glyphs = t->Glyphs();
    ASSERT_EQ(glyphs.size(), c.glyphs.size());
    double width = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      auto* img = glyphs[i]->GetComponent<plat::Image>();
      ASSERT_NE(img, nullptr);
      EXPECT_EQ(img->sprite, EffectArt::Find("UI/artwords01", "artwords01_" + c.glyphs[i]));
      EXPECT_EQ(glyphs[i]->GetComponent<plat::RectTransform>()->sizeDelta.x,
                GlyphWidth(c.glyphs[i]));
      // The expected width is the plain sum of the glyph widths, with no spacing between them.
      width += GlyphWidth(c.glyphs[i]);
    }
    auto* rt = t->gameObject().GetComponent<plat::RectTransform>();
    EXPECT_DOUBLE_EQ(rt->sizeDelta.x, width);
    EXPECT_EQ(rt->sizeDelta.y, 90) << "the height is kept";
    EXPECT_EQ(log.lines.size(), c.logs ? 1u : 0u);
    if (c.logs) {
      EXPECT_TRUE(log.Has({"UIText", "no glyph", c.text}));
    }
  }
}

TEST_F(GlyphTextTest, GlyphsFollowOnTheNextFrameAndReplaceTheOldOnesAtOnce) {
  UIText* t = MakeText("123");
  engine.Tick(1.0 / 60);
  ASSERT_EQ(t->Glyphs().size(), 3u);
  auto old = t->Glyphs()[0]->handle();
  t->SetText("7");
  EXPECT_EQ(t->Glyphs().size(), 3u) << "nothing changes before the next frame";
  engine.Tick(1.0 / 60);
  // The old glyph has to be released within the same frame, not merely marked, or old and new
  // pictures would stand side by side in the row.
  EXPECT_TRUE(old.expired());
  ASSERT_EQ(t->Glyphs().size(), 1u);
  EXPECT_EQ(t->gameObject().children().size(), 1u);
  // An empty string is also a change: it clears the children and brings the width down to 0.
  t->SetText("");
  engine.Tick(1.0 / 60);
  EXPECT_TRUE(t->gameObject().children().empty());
  EXPECT_EQ(t->gameObject().GetComponent<plat::RectTransform>()->sizeDelta.x, 0);
}

TEST_F(GlyphTextTest, AnUnchangedStringIsNotRebuiltNorLoggedAgain) {
  UIText* t = MakeText("9z");
  LogCapture log;
  engine.Tick(1.0 / 60);
  auto first = t->Glyphs()[0]->handle();
  // About 30 more frames with the same string. The first glyph must survive them, and the unknown
  // z must not be reported again.
  Run(0.5);
  EXPECT_FALSE(first.expired());
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(GlyphTextTest, TheFontTextItselfIsNotDrawn) {
  UIText* t = MakeText("5");
  EXPECT_FALSE(t->gameObject().GetComponent<plat::Text>()->enabled());
}

TEST_F(GlyphTextTest, WithoutTextComponentOrGlyphTemplateItLogsAndDrawsNothing) {
  {
    LogCapture log;
    plat::GameObject* go = scene->CreateObject("Bare", canvas);
    go->AddComponent<plat::RectTransform>();
    UIText* t = go->AddComponent<UIText>();
    t->SetText("1");
    engine.Tick(1.0 / 60);
    EXPECT_TRUE(t->Glyphs().empty());
    EXPECT_TRUE(log.Has({"UIText", "no text component"}));
  }
  {
    // The object still has its Text, so only the glyph template is lacking. The 0.2 s below cover
    // 12 frames and must add just one log line.
    plat::TemplateRegistry::Unregister("Prefabs/UIText/UITextImage");
    LogCapture log;
    UIText* t = MakeText("42");
    Run(0.2);
    EXPECT_TRUE(t->Glyphs().empty());
    EXPECT_EQ(log.lines.size(), 1u) << "one line, not one per frame";
  }
}

TEST(GlyphSheetTest, EveryGlyphOfTheSheetHasVisiblePixelsOfOneHeight) {
  auto& sheet = EffectArt::Sheet("UI/artwords01");
  ASSERT_EQ(sheet.size(), 17u);
  double height = EffectArt::NativeSize(*sheet[0].sprite).y;
  for (auto& e : sheet) {
    SCOPED_TRACE(e.name);
    // rfind limited to position 0 is a prefix test: it matches only a name that starts with this
    // text.
    EXPECT_EQ(e.name.rfind("artwords01_", 0), 0u);
    const EffectArt::Picture* p = EffectArt::PictureOf(*e.sprite);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->height, height);
    int opaque = 0;
    // Pixels are four bytes each with alpha last, so starting at 3 and stepping by 4 reads only
    // the alpha values.
    for (size_t i = 3; i < p->rgba.size(); i += 4) opaque += p->rgba[i] > 200;
    EXPECT_GT(opaque, 50);
  }
}

TEST(GlyphSheetTest, AnUnknownSheetIsEmptyWithALogLine) {
  // The sheets are kept for the whole process: a name not asked for before (repeated runs).
  static int runs = 0;
  const std::string name = "UI/nothing" + std::to_string(++runs);
  LogCapture log;
  EXPECT_TRUE(EffectArt::Sheet(name).empty());
  EXPECT_TRUE(log.Has({name}));
  // A known sheet with an unknown picture name gives null instead of some other glyph.
  EXPECT_EQ(EffectArt::Find("UI/artwords01", "artwords01_?"), nullptr);
}

}  // namespace
