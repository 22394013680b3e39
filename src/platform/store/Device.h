#pragma once
// Facts about the machine the game runs on: its model name and the user's language.
#include <optional>
#include <string>
#include <string_view>

namespace plat {

/// The user's language as the system reports it (the families a phone would tell apart).
enum class SystemLanguage {
  Unknown,
  Chinese,             // "zh" without a region or script
  ChineseSimplified,   // zh_CN, zh_SG, zh_Hans
  ChineseTraditional,  // zh_TW, zh_HK, zh_MO, zh_Hant
  English,
  Portuguese,
  Spanish,
  French,
  German,
  Italian,
  Russian,
  Japanese,
  Korean,
};

/// Device queries; both answers can be overridden for tests.
class Device {
 public:
  /// The machine's product name (DMI), or "Linux PC" when the system does not say.
  static std::string Model();
  /// The language of the first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG that is set.
  static SystemLanguage Language();
  /// Maps a locale name ("pt_BR.UTF-8", "zh_Hant_TW", "C") to a language.
  static SystemLanguage ParseLocale(std::string_view locale);

  static void SetModelOverride(std::optional<std::string> model);
  static void SetLanguageOverride(std::optional<SystemLanguage> language);
};

}  // namespace plat
