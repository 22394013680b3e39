#include "foundation/EventMgr.h"

// The map lives for the whole process; built on first use so static start-up order never matters.
EventMgr::EventDictType& EventMgr::EventDict() {
  static EventDictType dict;
  return dict;
}

void EventMgr::AddEntry(GameEvent type, std::shared_ptr<Entry> entry) {
  auto& list = EventDict()[type];
  // Handlers of targets that are gone can never run again; drop them so lists do not grow.
  std::erase_if(list, [](const std::shared_ptr<Entry>& e) { return e->alive && !e->alive(); });
  list.push_back(std::move(entry));
}

void EventMgr::RemoveEntry(GameEvent type, const void* target, const MethodId* method) {
  auto it = EventDict().find(type);
  if (it == EventDict().end()) return;
  auto& list = it->second;
  for (auto e = list.rbegin(); e != list.rend(); ++e) {
    const Entry& entry = **e;
    bool sameMethod = method ? entry.method && entry.method->Equals(*method) : !entry.method;
    if (entry.target == target && sameMethod) {
      (*e)->removed = true;
      list.erase(std::next(e).base());
      return;
    }
  }
}

void EventMgr::Add(GameEvent type, const void* key, Handler handler) {
  auto entry = std::make_shared<Entry>();
  entry->target = key;
  entry->call = std::move(handler);
  AddEntry(type, std::move(entry));
}

void EventMgr::Remove(GameEvent type, const void* key) { RemoveEntry(type, key, nullptr); }

void EventMgr::Tigger(GameEvent type, const EventPayload& payload) {
  auto it = EventDict().find(type);
  if (it == EventDict().end() || it->second.empty()) return;
  const auto inForce = it->second;  // the list as it stands when the raise starts
  for (const auto& entry : inForce) {
    if (entry->alive ? !entry->alive() : entry->removed) continue;
    entry->call(payload);
  }
}

void EventMgr::Clear() {
  for (auto& [type, list] : EventDict())
    for (auto& entry : list) entry->removed = true;
  EventDict().clear();
}

size_t EventMgr::HandlerCount(GameEvent type) {
  auto it = EventDict().find(type);
  return it == EventDict().end() ? 0 : it->second.size();
}
