// Toasts: each Show makes its own toast with its own 2-second timing.
#include <gtest/gtest.h>

#include "leveldata/LocalDataMgr.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/EffectFixture.h"
#include "presentation/PromptSlot.h"
#include "support/LogCapture.h"

using testing_support::EffectScene;
using testing_support::LogCapture;

namespace {

using PromptTest = EffectScene;

TEST_F(PromptTest, AToastBouncesInHoldsRisesFadesAndIsGoneAfterOneAndAHalfSeconds) {
  PromptSlot* slot = Prompt::Instance()->Show("Hello");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->gameObject().parent(), &parts.prompt->gameObject());
  EXPECT_EQ(slot->text_info.lock()->text, "Hello");
  // The handle and the component pointers are taken while the toast exists: slot is a plain
  // pointer and must not be followed once its object is destroyed, so the end is tested through
  // the handle.
  auto obj = slot->gameObject().handle();
  auto cg = slot->cg.lock();
  auto rect = slot->rect.lock();
  EXPECT_EQ(cg->alpha, 0);
  EXPECT_EQ(slot->transform().localScale().x, 0);
  Run(0.9);
  EXPECT_NEAR(cg->alpha, 1, 1e-6);
  EXPECT_NEAR(slot->transform().localScale().x, 1, 1e-6);
  EXPECT_EQ(rect->anchoredPosition.y, 0) << "holds still for the first second";
  // Total 1.4 s: past the one-second hold and short of the end, so the rise and the fade are both
  // under way.
  Run(0.5);
  EXPECT_GT(rect->anchoredPosition.y, 0);
  EXPECT_LT(cg->alpha, 1);
  EXPECT_FALSE(Gone(obj));
  // Total 1.6 s, just past the 1.5 s after which the toast is gone.
  Run(0.2);
  EXPECT_TRUE(Gone(obj));
}

TEST_F(PromptTest, TwoQuickToastsOverlapAndDisappearIndependently) {
  PromptSlot* first = parts.prompt->Show("one");
  Run(0.3);
  PromptSlot* second = parts.prompt->Show("two");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto a = first->gameObject().handle(), b = second->gameObject().handle();
  // Show adds a child beside the running toast instead of reusing it.
  EXPECT_EQ(parts.prompt->gameObject().children().size(), 2u);
  Run(1.3);  // 1.6 s after the first
  EXPECT_TRUE(Gone(a));
  // The second toast is 1.3 s old here; the next 0.3 s take it past its own end.
  EXPECT_FALSE(Gone(b));
  EXPECT_EQ(second->text_info.lock()->text, "two") << "the later toast keeps its own text";
  Run(0.3);
  EXPECT_TRUE(Gone(b));
}

TEST_F(PromptTest, ShowTextUsesTheLanguageTable) {
  LocalDataMgr::Init();
  // ShowText is given no language, so the source is fixed at 1 to match the 1 passed to
  // GetLanguageText below. It is static state and is cleared at the end.
  LocalDataMgr::SetLanguageSource([] { return 1; });
  for (int id : {20003, 20007, 20012}) {
    SCOPED_TRACE(id);
    std::string expected = LocalDataMgr::GetLanguageText(id, 1);
    EXPECT_FALSE(expected.empty());
    PromptSlot* slot = parts.prompt->ShowText(id);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->text_info.lock()->text, expected);
  }
  LocalDataMgr::SetLanguageSource(nullptr);
}

TEST_F(PromptTest, AMissingToastTemplateShowsNothingWithALogLine) {
  parts.prompt->slotTemplate = "Prefabs/Prompt/Nothing";
  LogCapture log;
  EXPECT_EQ(parts.prompt->Show("x"), nullptr);
  EXPECT_TRUE(log.Has({"Prefabs/Prompt/Nothing"}));
  EXPECT_TRUE(parts.prompt->gameObject().children().empty());
}

TEST_F(PromptTest, AToastWhoseSceneEndsMidwayIsSimplyGone) {
  auto obj = parts.prompt->Show("bye")->gameObject().handle();
  Run(0.5);
  // The scene goes 0.5 s into the toast. The 2 s run that follows outlasts the toast's timing, so
  // a step left over for the destroyed object would have its chance to run.
  engine.CreateScene("Other", false);
  Run(2);
  EXPECT_TRUE(Gone(obj));
  EXPECT_EQ(Prompt::Instance(), nullptr);
}

}  // namespace
