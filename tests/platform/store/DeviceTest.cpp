/*
 * Checks how Device turns locale names into a SystemLanguage, which environment variable decides
 * the language, and how overrides replace the detected language and model. ParseLocale is tested
 * on plain strings, then Language on real variables. Both the environment and the overrides are
 * shared by the whole process, so the tests reset them at the end.
 */
#include "platform/store/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

using plat::Device;
using plat::SystemLanguage;

TEST(Device, LocaleNamesMapToLanguages) {
  struct Case {
    const char* locale;
    SystemLanguage expected;
  };
  // Encoding and modifier suffixes do not matter, nor does letter case. The language part must
  // match as a whole: "zhx_CN" is Unknown although it begins with "zh". An empty name is Unknown,
  // while "C" and "POSIX" count as English.
  const std::vector<Case> cases = {
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans", SystemLanguage::ChineseSimplified},
      {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
      {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh-Hant-CN", SystemLanguage::ChineseTraditional},  // the script decides
      {"zh", SystemLanguage::Chinese},
      {"pt_BR", SystemLanguage::Portuguese},
      {"pt_PT.UTF-8@euro", SystemLanguage::Portuguese},
      {"PT-br", SystemLanguage::Portuguese},
      {"en_US.UTF-8", SystemLanguage::English},
      {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"ja_JP.UTF-8", SystemLanguage::Japanese},
      {"de_DE", SystemLanguage::German},
      {"fi_FI", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
      {"zhx_CN", SystemLanguage::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(Device::ParseLocale(c.locale), c.expected) << c.locale;
}

TEST(Device, LanguageFollowsTheLocaleVariablesInOrder) {
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::optional<std::string>> saved;
  for (const char* n : names) {
    const char* v = std::getenv(n);
    saved[n] = v ? std::optional<std::string>(v) : std::nullopt;
  }
  // Sets the four variables together, so nothing from the previous step survives. A null pointer
  // removes the variable, while "" leaves it present but empty, which is a separate case below.
  auto set = [&](const char* language, const char* all, const char* messages, const char* lang) {
    const char* values[] = {language, all, messages, lang};
    for (int i = 0; i < 4; ++i)
      if (values[i]) setenv(names[i], values[i], 1); else unsetenv(names[i]);
  };
  set("pt_BR:en", "zh_CN.UTF-8", nullptr, "ja_JP");
  // LANGUAGE may hold a list separated by colons; its first entry, pt_BR, decides.
  EXPECT_EQ(Device::Language(), SystemLanguage::Portuguese);
  set("", "zh_CN.UTF-8", "pt_BR", "ja_JP");  // empty counts as unset
  EXPECT_EQ(Device::Language(), SystemLanguage::ChineseSimplified);
  set(nullptr, nullptr, "pt_BR", "ja_JP");
  EXPECT_EQ(Device::Language(), SystemLanguage::Portuguese);
  set(nullptr, nullptr, nullptr, "ja_JP");
  EXPECT_EQ(Device::Language(), SystemLanguage::Japanese);
  set(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Device::Language(), SystemLanguage::Unknown);

  // The override is set before LANGUAGE changes, to show that it beats the variables. Clearing it
  // must give the language of the new variables, so a result remembered from earlier calls would
  // fail here.
  Device::SetLanguageOverride(SystemLanguage::English);
  set("zh_CN", nullptr, nullptr, nullptr);
  EXPECT_EQ(Device::Language(), SystemLanguage::English);
  Device::SetLanguageOverride(std::nullopt);
  EXPECT_EQ(Device::Language(), SystemLanguage::ChineseSimplified);

  for (auto& [n, v] : saved)
    if (v) setenv(n.c_str(), v->c_str(), 1); else unsetenv(n.c_str());
}

TEST(Device, ModelIsNeverEmptyAndCanBeOverridden) {
  EXPECT_FALSE(Device::Model().empty());
  Device::SetModelOverride("Test Phone");
  EXPECT_EQ(Device::Model(), "Test Phone");
  Device::SetModelOverride(std::nullopt);
  // Clearing the override brings back the detected model, which differs between machines, so only
  // the difference from the test's name can be checked.
  EXPECT_NE(Device::Model(), "Test Phone");
}
