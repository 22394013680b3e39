/*
 * Keeps a list of shared handler entries per event in the current game context. Both Add forms end
 * in AddEntry and both Remove forms in RemoveEntry, while a raise checks the payload type and then
 * walks a copy of the list. Because that copy shares its entries, a removal during the raise still
 * shows through their removed flag.
 */
#include "foundation/EventMgr.h"

#include <string>
#include <typeinfo>
#include <utility>

#include "platform/store/GameContext.h"

// Each game has its own handlers.
EventMgr::EventDictType& EventMgr::EventDict() {
  return plat::GameContext::Current().Get<EventDictType>();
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
    // A null method stands for a free handler, so a key equal to an object's address never removes
    // that object's method handlers.
    bool sameMethod = method ? entry.method && entry.method->Equals(*method) : !entry.method;
    if (entry.target == target && sameMethod) {
      (*e)->removed = true;
      // The base of a reverse iterator lies one past its element, so stepping on first makes it
      // point at this entry.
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

namespace {

template <int32_t... I>
const std::type_info& PayloadTypeOf(GameEvent type, std::integer_sequence<int32_t, I...>) {
  static const std::type_info* const kTypes[] = {
      &typeid(EventPayloadOf_t<static_cast<GameEvent>(I)>)...};
  int32_t i = int32_t(type);
  // No payload has type void, so PayloadFits refuses a number outside the table, such as -1, even
  // with an empty payload.
  return i >= 0 && i <= kLastGameEvent ? *kTypes[i] : typeid(void);
}

}  // namespace

bool EventMgr::PayloadFits(GameEvent type, const EventPayload& payload) {
  const std::type_info& want =
      PayloadTypeOf(type, std::make_integer_sequence<int32_t, kLastGameEvent + 1>{});
  if (!payload.has_value()) return want == typeid(NoPayload);
  return payload.type() == want;
}

void EventMgr::Tigger(GameEvent type, const EventPayload& payload) {
  if (!PayloadFits(type, payload)) {
    plat::Log::Error("EventMgr: event " + std::to_string(int32_t(type)) + " raised with " +
                     (payload.has_value() ? payload.type().name() : "nothing") +
                     "; it carries another payload, so nothing is called");
    return;
  }
  auto it = EventDict().find(type);
  if (it == EventDict().end() || it->second.empty()) return;
  const auto inForce = it->second;  // the list as it stands when the raise starts
  // Handlers may change the registered list here; walking the copy keeps the iterators valid and
  // the entries alive.
  for (const auto& entry : inForce) {
    if (entry->alive ? !entry->alive() : entry->removed) continue;
    entry->call(payload);
  }
}

void EventMgr::Clear() {
  // A raise in progress holds its own copy, so emptying the map alone would not stop its remaining
  // untracked handlers.
  for (auto& [type, list] : EventDict())
    for (auto& entry : list) entry->removed = true;
  EventDict().clear();
}

size_t EventMgr::HandlerCount(GameEvent type) {
  auto it = EventDict().find(type);
  return it == EventDict().end() ? 0 : it->second.size();
}
