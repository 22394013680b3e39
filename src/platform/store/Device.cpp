/*
 * Answers two questions about the machine, its model name and the user's language, from a system
 * file and from environment variables. Each answer first looks in an optional process-wide
 * override, where nullopt means to ask the system. Language finds the deciding locale name and
 * leaves its meaning to ParseLocale, which splits it into lower-case parts and matches the first
 * one, looking at the rest for Chinese alone.
 */
#include "platform/store/Device.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace plat {
namespace {

std::optional<std::string>& ModelOverride() {
  static std::optional<std::string> model;
  return model;
}

std::optional<SystemLanguage>& LanguageOverride() {
  static std::optional<SystemLanguage> language;
  return language;
}

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

}  // namespace

std::string Device::Model() {
  // An override holding an empty string is still an override and is returned as it is, without the
  // fallback name.
  if (ModelOverride()) return *ModelOverride();
  std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
  std::string name;
  // A file that is absent or unreadable leaves the name empty, and so does one holding just blanks
  // once trimmed; both end in the fallback name.
  if (in) std::getline(in, name);
  name = Trim(name);
  return name.empty() ? "Linux PC" : name;
}

SystemLanguage Device::Language() {
  if (LanguageOverride()) return *LanguageOverride();
  // The first variable that yields a name settles the answer even if ParseLocale does not know it;
  // later variables are not tried then.
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    // LANGUAGE is a list in order of preference ("pt_BR:pt:en"); the first entry decides.
    std::string first(v);
    first = first.substr(0, first.find(':'));
    // A list that starts with a colon, such as ":en", has an empty first entry, and the next
    // variable is tried.
    if (!first.empty()) return ParseLocale(first);
  }
  return SystemLanguage::Unknown;
}

SystemLanguage Device::ParseLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier], also with "-" and a script ("zh-Hant-TW").
  std::string s(locale.substr(0, locale.find_first_of(".@")));
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::vector<std::string> parts;
  size_t start = 0;
  // With <= even an empty string yields one empty part, so parts[0] exists. "zh-Hant-TW" gives
  // "zh", "hant" and "tw"; "pt_" gives "pt" and an empty part.
  while (start <= s.size()) {
    size_t end = s.find_first_of("_-", start);
    if (end == std::string::npos) end = s.size();
    parts.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  const std::string& lang = parts[0];
  if (lang == "zh") {
    auto has = [&](const char* p) {
      for (size_t i = 1; i < parts.size(); ++i)
        if (parts[i] == p) return true;
      return false;
    };
    // A script outranks a region: "zh-Hans-HK" is Simplified although its region alone would give
    // Traditional. This order must stay if more regions are added.
    if (has("hant")) return SystemLanguage::ChineseTraditional;
    if (has("hans")) return SystemLanguage::ChineseSimplified;
    if (has("tw") || has("hk") || has("mo")) return SystemLanguage::ChineseTraditional;
    if (has("cn") || has("sg")) return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  struct Entry {
    const char* code;
    SystemLanguage language;
  };
  static const Entry table[] = {
      {"c", SystemLanguage::English},       {"posix", SystemLanguage::English},
      {"en", SystemLanguage::English},      {"pt", SystemLanguage::Portuguese},
      {"es", SystemLanguage::Spanish},      {"fr", SystemLanguage::French},
      {"de", SystemLanguage::German},       {"it", SystemLanguage::Italian},
      {"ru", SystemLanguage::Russian},      {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},
  };
  // Codes are compared whole, so "en" matches but "eng" falls through to Unknown.
  for (const auto& e : table)
    if (lang == e.code) return e.language;
  return SystemLanguage::Unknown;
}

void Device::SetModelOverride(std::optional<std::string> model) { ModelOverride() = std::move(model); }

void Device::SetLanguageOverride(std::optional<SystemLanguage> language) {
  LanguageOverride() = language;
}

}  // namespace plat
