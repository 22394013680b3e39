#pragma once
// A text element that shows one entry of the language table in the player's language.
#include <string>
#include <vector>

#include "foundation/EventMgr.h"
#include "platform/core/Component.h"

namespace plat {
class Text;
}

/// Sits on an object with a Text. Writes the text of `id` (its "{0}", "{1}" … replaced by
/// `args`) each time it is shown and whenever the language changes while it is shown.
class LanguageText : public plat::Component {
 public:
  int id = 0;
  std::vector<std::string> args;

  /// Puts a LanguageText for `id` on the text's object (or reuses its own) and writes it.
  static LanguageText* Bind(plat::Text* text, int id, std::vector<std::string> args = {});
  /// The text of `id` in the player's language with the placeholders filled.
  static std::string Format(int id, const std::vector<std::string>& args = {});
  /// Changes the arguments and writes again.
  void SetArgs(std::vector<std::string> newArgs);
  /// Writes the text now (nothing while no id is bound).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void Event_SetLanguage(const EventPayload&);
};
