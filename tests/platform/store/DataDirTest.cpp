/*
 * Checks how DataDir picks, creates and remembers the program's data folder. Choose is tested as a
 * pure decision over an explicit folder and three environment variables, Resolve as the step that
 * also creates the folder and updates Current. EnvGuard puts the environment back when it leaves
 * scope, because these variables belong to the whole process and would otherwise leak into later
 * tests.
 */
#include "platform/store/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using plat::DataDir;

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
 public:
  void Set(const char* name, const std::optional<std::string>& value) {
    // Only the first Set of a name records the old value; a second Set would otherwise save the
    // test's own value and restore that.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // The text is copied because a later setenv may invalidate the pointer that getenv returned.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) setenv(name, value->c_str(), 1); else unsetenv(name);
  }
  ~EnvGuard() {
    for (auto& [name, value] : saved_)
      if (value) setenv(name.c_str(), value->c_str(), 1); else unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace

TEST(DataDir, ChoosesByPrecedence) {
  struct Case {
    const char* name;
    const char* explicitDir;
    std::optional<std::string> dataDir, xdg, home;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"explicit wins", "/opt/cmd", "/env", "/xdg", "/home/u", "/opt/cmd"},
      {"environment next", "", "/env", "/xdg", "/home/u", "/env"},
      {"XDG data home", "", std::nullopt, "/xdg", "/home/u", "/xdg/velvetcue"},
      {"empty variables are unset", "", "", "", "/home/u", "/home/u/.local/share/velvetcue"},
      {"relative XDG is ignored", "", std::nullopt, "rel/xdg", "/home/u",
       "/home/u/.local/share/velvetcue"},
      {"home fallback", "", std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/velvetcue"},
  };
  for (const auto& c : cases) {
    // Built anew for each case, so its destructor restores the real environment before the next
    // row.
    EnvGuard env;
    env.Set("VELVETCUE_DATA_DIR", c.dataDir);
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(DataDir::Choose(c.explicitDir), fs::path(c.expected)) << c.name;
  }
}

TEST(DataDir, ResolveCreatesTheFolder) {
  testing_support::TempDir tmp;
  EnvGuard env;
  env.Set("VELVETCUE_DATA_DIR", std::nullopt);
  env.Set("XDG_DATA_HOME", tmp.path.string());
  auto dir = DataDir::Resolve();
  ASSERT_TRUE(dir);
  EXPECT_EQ(*dir, tmp.path / "velvetcue");
  EXPECT_TRUE(fs::is_directory(*dir));
  EXPECT_EQ(DataDir::Current(), *dir);

  const fs::path nested = tmp.path / "a" / "b" / "c";
  // Three missing levels are requested at once, so parent folders have to be created too.
  EXPECT_EQ(DataDir::Resolve(nested), nested);
  EXPECT_TRUE(fs::is_directory(nested));
}

TEST(DataDir, ResolveFailsCleanlyWhenAFileIsInTheWay) {
  testing_support::TempDir tmp;
  std::ofstream(tmp.path / "file") << "x";
  // A failed Resolve must leave the remembered folder as it was.
  const fs::path before = DataDir::Current();
  testing_support::LogCapture log;
  EXPECT_FALSE(DataDir::Resolve(tmp.path / "file"));
  EXPECT_FALSE(DataDir::Resolve(tmp.path / "file" / "below"));
  EXPECT_TRUE(log.Has({"cannot create"}));
  EXPECT_EQ(DataDir::Current(), before);
}
