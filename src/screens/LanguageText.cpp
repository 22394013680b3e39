/*
 * Fills a text element from the language table. Bind, SetArgs, OnEnable and the language event all
 * end in Refresh, which formats afresh from the stored id and args. The listener lives only from
 * OnEnable to OnDisable, so a hidden element misses a language change and catches up when it is
 * enabled again.
 */
#include "screens/LanguageText.h"

#include "leveldata/LocalDataMgr.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

LanguageText* LanguageText::Bind(plat::Text* text, int id, std::vector<std::string> args) {
  if (!text) return nullptr;
  auto* lt = text->gameObject().GetComponent<LanguageText>();
  if (!lt) lt = text->gameObject().AddComponent<LanguageText>();
  lt->id = id;
  lt->args = std::move(args);
  lt->Refresh();
  return lt;
}

std::string LanguageText::Format(int id, const std::vector<std::string>& args) {
  std::string s = LocalDataMgr::GetLanguageText(id);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    // The search resumes behind the inserted text, so an argument that itself contains "{0}" is
    // put in once for that mark and cannot loop forever.
    for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + args[i].size()))
      s.replace(at, mark.size(), args[i]);
  }
  return s;
}

void LanguageText::SetArgs(std::vector<std::string> newArgs) {
  args = std::move(newArgs);
  Refresh();
}

void LanguageText::Refresh() {
  if (id == 0) return;  // not bound yet: Bind is still adding the component
  if (auto* t = gameObject().GetComponent<plat::Text>()) t->text = Format(id, args);
}

void LanguageText::OnEnable() {
  EventMgr::Add(GameEvent::UO_SetLanguage, this, &LanguageText::Event_SetLanguage);
  Refresh();
}

void LanguageText::OnDisable() {
  EventMgr::Remove(GameEvent::UO_SetLanguage, this, &LanguageText::Event_SetLanguage);
}

void LanguageText::Event_SetLanguage(const EventPayload&) { Refresh(); }
