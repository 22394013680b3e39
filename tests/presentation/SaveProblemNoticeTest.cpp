// The player is told once when progress cannot be saved; saving is retried until it works.
#include "presentation/SaveProblemNotice.h"

#include <gtest/gtest.h>

#include <fstream>

#include "leveldata/LocalDataMgr.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Text.h"
#include "presentation/EffectFixture.h"
#include "presentation/PromptSlot.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct SaveProblemNoticeTest : testing_support::EffectScene {
  void SetUp() override {
    LocalDataMgr::Init();
    LocalDataMgr::SetLanguageSource([] { return 1; });
  }
  void TearDown() override {
    LocalDataMgr::SetLanguageSource(nullptr);
    plat::PrefStore::Main().Open(dir.path / "after");
  }
  /// The texts of the toasts now showing.
  std::vector<std::string> Toasts() {
    std::vector<std::string> out;
    for (auto& child : parts.prompt->gameObject().children())
      if (auto* slot = child->GetComponent<PromptSlot>())
        if (auto t = slot->text_info.lock()) out.push_back(t->text);
    return out;
  }
  testing_support::TempDir dir;
};

TEST_F(SaveProblemNoticeTest, OneToastPerCauseAndProgressWrittenOnceTheCauseIsGone) {
  fs::path folder = dir.path / "data";
  plat::PrefStore& store = plat::PrefStore::Main();
  testing_support::LogCapture log;
  // The data folder is a file: every save fails.
  std::ofstream(folder) << "in the way";
  store.Open(folder);
  store.SetString("UserData_3.0", "progress");
  EXPECT_FALSE(store.Save());
  Run(0.1);
  const std::string text = LocalDataMgr::GetLanguageText(20102, 1);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(Toasts(), std::vector<std::string>{text});
  // More failing saves of the same cause: no more toasts.
  store.SetString("UserData_3.0", "more progress");
  EXPECT_FALSE(store.Save());
  Run(1.0);
  EXPECT_EQ(Toasts(), std::vector<std::string>{text});

  // The cause goes away; the next retry writes what was pending without any new change.
  fs::remove(folder);
  Run(6.0);
  EXPECT_EQ(store.LastProblem(), plat::PrefStore::SaveProblem::None);
  plat::PrefStore reopened(folder);
  EXPECT_EQ(reopened.GetString("UserData_3.0"), "more progress");
}

TEST_F(SaveProblemNoticeTest, EveryCauseHasItsOwnText) {
  using P = plat::PrefStore::SaveProblem;
  std::set<std::string> texts;
  for (P p : {P::NoFolder, P::ReadOnly, P::DiskFull, P::Other}) {
    std::string t = LocalDataMgr::GetLanguageText(SaveProblemNotice::TextId(p), 1);
    EXPECT_FALSE(t.empty());
    texts.insert(t);
  }
  EXPECT_EQ(texts.size(), 4u);
  EXPECT_EQ(SaveProblemNotice::TextId(P::None), 0);
}

}  // namespace
