#pragma once
// The process-wide event bus through which the game's parts talk.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "foundation/GameEvent.h"
#include "platform/store/Log.h"

/// One payload as handed to handlers; its type is always the event's EventPayloadOf type
/// (NoPayload for an event that carries nothing), which the raise checks.
using EventPayload = std::any;

/// Static event bus keyed by GameEvent. A handler is identified by (target object, method), so
/// one built again from the same object and method removes the registered one.
///
/// Raising runs the list in force when Tigger starts, in the order added; handlers added or
/// removed meanwhile count from the next raise. One exception to that, for safety: a handler
/// removed during the raise before its turn is still called only if its target is known to be
/// alive, i.e. the target is owned by a std::shared_ptr (enable_shared_from_this, as every scene
/// component is) and, for components, not destroyed. A target without such ownership may be
/// gone once its handler is removed, so it is skipped. Apart from that, a handler whose tracked
/// target has expired or been destroyed is never called (and is dropped from the list when the
/// list next grows). An exception thrown by a handler stops the rest of the raise and reaches
/// the raiser. Main thread only.
class EventMgr {
 public:
  using Handler = std::function<void(const EventPayload&)>;

  /// Appends target->method to the list of `type`; adding twice makes it run twice.
  template <class T, class M>
  static void Add(GameEvent type, T* target, void (M::*method)(const EventPayload&)) {
    static_assert(std::is_base_of_v<M, T>, "the method must belong to the target's class");
    auto entry = std::make_shared<Entry>();
    entry->target = Identity(target);
    entry->method = std::make_shared<MethodIdOf<M>>(method);
    M* self = target;
    if constexpr (requires { target->weak_from_this(); }) {
      auto weak = target->weak_from_this();
      if (!weak.expired()) {
        entry->alive = [weak, target] {
          if (weak.expired()) return false;
          if constexpr (requires { target->destroyed(); }) return !target->destroyed();
          return true;
        };
        // Holding the owner while the handler runs keeps a self-destroying target valid.
        entry->call = [weak, self, method](const EventPayload& p) {
          auto hold = weak.lock();
          if (hold) (self->*method)(p);
        };
      }
    }
    if (!entry->call) entry->call = [self, method](const EventPayload& p) { (self->*method)(p); };
    AddEntry(type, std::move(entry));
  }

  /// Removes the last registration of target->method for `type`; nothing if there is none.
  template <class T, class M>
  static void Remove(GameEvent type, T* target, void (M::*method)(const EventPayload&)) {
    MethodIdOf<M> id(method);
    RemoveEntry(type, Identity(target), &id);
  }

  /// Appends a free handler identified by `key` (any stable address the caller owns).
  static void Add(GameEvent type, const void* key, Handler handler);
  /// Removes the last free handler registered under `key` for `type`.
  static void Remove(GameEvent type, const void* key);

  /// Raises E, which carries nothing; naming an event that carries a payload does not compile.
  template <GameEvent E>
    requires std::is_same_v<EventPayloadOf_t<E>, NoPayload>
  static void Tigger() {
    Tigger(E, EventPayload{});
  }
  /// Raises E with its payload; any other payload type does not compile.
  template <GameEvent E>
    requires(!std::is_same_v<EventPayloadOf_t<E>, NoPayload>)
  static void Tigger(const EventPayloadOf_t<E>& payload) {
    Tigger(E, EventPayload(payload));
  }
  /// Calls every handler of `type` with `payload` (see the class comment). A payload that is
  /// not the event's type (an empty one counts as NoPayload) is refused with a log line and
  /// nothing is called.
  static void Tigger(GameEvent type, const EventPayload& payload = {});
  /// True when `payload` is of the type `type` carries (empty counts as NoPayload).
  static bool PayloadFits(GameEvent type, const EventPayload& payload);
  /// The payload of an event E that handlers read: the value, or nullptr (logged) when the
  /// handler was called with another event's payload.
  template <GameEvent E>
  static const EventPayloadOf_t<E>* Payload(const EventPayload& payload) {
    return PayloadAs<EventPayloadOf_t<E>>(payload);
  }
  /// Drops every registration (when the main scene ends).
  static void Clear();
  /// Number of handlers registered for `type`.
  static size_t HandlerCount(GameEvent type);

  /// The payload as T, or nullptr (with a log line) when it holds something else.
  template <class T>
  static const T* PayloadAs(const EventPayload& payload) {
    const T* value = std::any_cast<T>(&payload);
    if (!value)
      plat::Log::Error(std::string("EventMgr: payload is not ") + typeid(T).name() + " but " +
                       (payload.has_value() ? payload.type().name() : "empty"));
    return value;
  }

 private:
  struct MethodId {
    virtual ~MethodId() = default;
    virtual bool Equals(const MethodId& other) const = 0;
  };
  template <class M>
  struct MethodIdOf : MethodId {
    explicit MethodIdOf(void (M::*m)(const EventPayload&)) : method(m) {}
    bool Equals(const MethodId& other) const override {
      auto* o = dynamic_cast<const MethodIdOf<M>*>(&other);
      return o && o->method == method;
    }
    void (M::*method)(const EventPayload&);
  };
  struct Entry {
    const void* target = nullptr;             // the object (or key of a free handler)
    std::shared_ptr<const MethodId> method;   // null for free handlers
    Handler call;
    std::function<bool()> alive;              // set when the target's lifetime is tracked
    bool removed = false;
  };

  // The most-derived address, so the same object matches whatever pointer type names it.
  template <class T>
  static const void* Identity(T* target) {
    if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<const void*>(target);
    else return static_cast<const void*>(target);
  }

  using EventDictType = std::map<GameEvent, std::vector<std::shared_ptr<Entry>>>;
  static EventDictType& EventDict();
  static void AddEntry(GameEvent type, std::shared_ptr<Entry> entry);
  static void RemoveEntry(GameEvent type, const void* target, const MethodId* method);
};
