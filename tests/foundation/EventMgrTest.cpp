#include "foundation/EventMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/LogCapture.h"

namespace {

// Every handler call is written here as "<name>:<payload or ->".
std::vector<std::string> calls;

struct Listener {
  explicit Listener(std::string n) : name(std::move(n)) {}
  virtual ~Listener() = default;
  void Event_Pow(const EventPayload& p) {
    calls.push_back(name + ":" + (p.has_value() ? std::to_string(std::any_cast<int32_t>(p)) : "-"));
    if (onCall) onCall();
  }
  void Event_Win(const EventPayload&) { calls.push_back(name + ":win"); }
  std::string name;
  std::function<void()> onCall;
};

// A listener owned through shared_ptr, so the bus can see whether it is still alive.
struct OwnedListener : Listener, std::enable_shared_from_this<OwnedListener> {
  using Listener::Listener;
};

// A scene component that registers itself, as screens and controllers do.
struct ListenerComponent : plat::Component {
  void Event_Win(const EventPayload&) { calls.push_back("component:win"); }
};

struct Derived : Listener {
  Derived() : Listener("derived") {}
};

class EventMgrTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
};

TEST_F(EventMgrTest, RunsHandlersInOrderAddedWithThePayload) {
  Listener a("a"), b("b");
  EventMgr::Add(GameEvent::SetLife, &a, &Listener::Event_Pow);
  EventMgr::Add(GameEvent::SetLife, &b, &Listener::Event_Pow);
  EventMgr::Add(GameEvent::SetLife, &a, &Listener::Event_Pow);  // twice: runs twice
  EventMgr::Add(GameEvent::Win, &b, &Listener::Event_Win);
  EventMgr::Tigger<GameEvent::SetLife>(int32_t{7});
  EXPECT_EQ(calls, (std::vector<std::string>{"a:7", "b:7", "a:7"}));
  calls.clear();
  EventMgr::Tigger<GameEvent::Win>();
  EXPECT_EQ(calls, (std::vector<std::string>{"b:win"}));
}

TEST_F(EventMgrTest, RaiseWithoutHandlersDoesNothing) {
  Listener a("a");
  EventMgr::Tigger<GameEvent::AllBallStop>();  // never registered
  EventMgr::Add(GameEvent::SetLife, &a, &Listener::Event_Pow);
  EventMgr::Remove(GameEvent::SetLife, &a, &Listener::Event_Pow);
  EXPECT_EQ(EventMgr::HandlerCount(GameEvent::SetLife), 0u);
  EventMgr::Tigger<GameEvent::SetLife>(int32_t{1});  // last handler removed
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventMgrTest, RemoveMatchesObjectAndMethodAndTakesTheLastOccurrence) {
  Listener a("a"), b("b");
  EventMgr::Add(GameEvent::SetLife, &a, &Listener::Event_Pow);
  EventMgr::Add(GameEvent::SetLife, &b, &Listener::Event_Pow);
  EventMgr::Add(GameEvent::SetLife, &a, &Listener::Event_Pow);
  // Not registered in these forms: other method, other event, other object.
  EventMgr::Remove(GameEvent::SetLife, &a, &Listener::Event_Win);
  EventMgr::Remove(GameEvent::Win, &a, &Listener::Event_Pow);
  Listener c("a");
  EventMgr::Remove(GameEvent::SetLife, &c, &Listener::Event_Pow);
  EXPECT_EQ(EventMgr::HandlerCount(GameEvent::SetLife), 3u);

  // A handler built afresh from (a, Event_Pow) removes the last registered one.
  EventMgr::Remove(GameEvent::SetLife, &a, &Listener::Event_Pow);
  EventMgr::Tigger<GameEvent::SetLife>(int32_t{1});
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1"}));
}

TEST_F(EventMgrTest, IdentityIsTheObjectWhateverPointerTypeNamesIt) {
  Derived d;
  EventMgr::Add(GameEvent::SetLife, &d, &Listener::Event_Pow);
  Listener* asBase = &d;
  EventMgr::Remove(GameEvent::SetLife, asBase, &Listener::Event_Pow);
  EXPECT_EQ(EventMgr::HandlerCount(GameEvent::SetLife), 0u);
}

TEST_F(EventMgrTest, HandlerRemovingItselfFinishesAndOthersStillRun) {
  Listener a("a"), b("b"), c("c");
  a.onCall = [&] {
    EventMgr::Remove(GameEvent::SetLife, &a, &Listener::Event_Pow);
    calls.push_back("a-after-remove");
  };
  EventMgr::Add(GameEvent::SetLife, &b, &Listener::Event_Pow);
  EventMgr::Add(GameEvent::SetLife, &a, &Listener::Event_Pow);
  EventMgr::Add(GameEvent::SetLife, &c, &Listener::Event_Pow);
  EventMgr::Tigger<GameEvent::SetLife>(int32_t{1});
  EXPECT_EQ(calls, (std::vector<std::string>{"b:1", "a:1", "a-after-remove", "c:1"}));
  calls.clear();
  EventMgr::Tigger<GameEvent::SetLife>(int32_t{2});
  EXPECT_EQ(calls, (std::vector<std::string>{"b:2", "c:2"}));
}

TEST_F(EventMgrTest, HandlerAddedDuringRaiseRunsFromTheNextRaise) {
  Listener a("a"), b("b");
  a.onCall = [&] {
    if (EventMgr::HandlerCount(GameEvent::SetLife) == 1)
      EventMgr::Add(GameEvent::SetLife, &b, &Listener::Event_Pow);
  };
  EventMgr::Add(GameEvent::SetLife, &a, &Listener::Event_Pow);
  EventMgr::Tigger<GameEvent::SetLife>(int32_t{1});
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));
  calls.clear();
  EventMgr::Tigger<GameEvent::SetLife>(int32_t{2});
  EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:2"}));
}

// A handler removed by an earlier handler of the same raise: a plain target may already be gone,
// so it is skipped; a target owned by shared_ptr and still alive runs, as the list in force says.
TEST_F(EventMgrTest, HandlerRemovedBeforeItsTurnRunsOnlyIfItsTargetIsKnownAlive) {
  Listener first("first"), plain("plain");
  auto owned = std::make_shared<OwnedListener>("owned");
  first.onCall = [&] {
    EventMgr::Remove(GameEvent::SetLife, &plain, &Listener::Event_Pow);
    EventMgr::Remove(GameEvent::SetLife, owned.get(), &Listener::Event_Pow);
  };
  EventMgr::Add(GameEvent::SetLife, &first, &Listener::Event_Pow);
  EventMgr::Add(GameEvent::SetLife, &plain, &Listener::Event_Pow);
  EventMgr::Add(GameEvent::SetLife, owned.get(), &Listener::Event_Pow);
  EventMgr::Tigger<GameEvent::SetLife>(int32_t{1});
  EXPECT_EQ(calls, (std::vector<std::string>{"first:1", "owned:1"}));
}

TEST_F(EventMgrTest, TargetDestroyedByAnEarlierHandlerIsNotCalled) {
  Listener killer("killer");
  auto victim = std::make_shared<OwnedListener>("victim");
  killer.onCall = [&] { victim.reset(); };  // destroyed without unregistering
  EventMgr::Add(GameEvent::SetLife, &killer, &Listener::Event_Pow);
  EventMgr::Add(GameEvent::SetLife, victim.get(), &Listener::Event_Pow);
  EventMgr::Tigger<GameEvent::SetLife>(int32_t{1});
  EventMgr::Tigger<GameEvent::SetLife>(int32_t{2});
  EXPECT_EQ(calls, (std::vector<std::string>{"killer:1", "killer:2"}));
  // The dead registration is dropped the next time the list changes.
  Listener late("late");
  EventMgr::Add(GameEvent::SetLife, &late, &Listener::Event_Pow);
  EXPECT_EQ(EventMgr::HandlerCount(GameEvent::SetLife), 2u);
}

TEST_F(EventMgrTest, TargetThatDropsItsLastOwnerWhileRunningFinishesSafely) {
  auto self = std::make_shared<OwnedListener>("self");
  self->onCall = [&] {
    self.reset();  // the bus holds the object until its handler returns
    calls.push_back("after-reset");
  };
  EventMgr::Add(GameEvent::SetLife, self.get(), &Listener::Event_Pow);
  EventMgr::Tigger<GameEvent::SetLife>(int32_t{3});
  EXPECT_EQ(calls, (std::vector<std::string>{"self:3", "after-reset"}));
}

// Destroyed components are skipped even while something still holds them.
TEST_F(EventMgrTest, DestroyedComponentIsNotCalled) {
  plat::Scene scene("test");
  auto* obj = scene.CreateObject("Screen");
  auto* comp = obj->AddComponent<ListenerComponent>();
  auto keep = obj->GetComponentHandle<ListenerComponent>().lock();
  int key = 0;
  EventMgr::Add(GameEvent::Win, &key, [&](const EventPayload&) {
    calls.push_back("destroyer");
    scene.DestroyImmediate(obj);
  });
  EventMgr::Add(GameEvent::Win, comp, &ListenerComponent::Event_Win);
  EventMgr::Tigger<GameEvent::Win>();
  EXPECT_TRUE(keep->destroyed());
  EXPECT_EQ(calls, (std::vector<std::string>{"destroyer"}));
}

TEST_F(EventMgrTest, ExceptionStopsTheRaiseAndReachesTheRaiser) {
  Listener a("a"), b("b");
  bool fail = true;
  a.onCall = [&] { if (fail) throw std::runtime_error("boom"); };
  EventMgr::Add(GameEvent::SetLife, &a, &Listener::Event_Pow);
  EventMgr::Add(GameEvent::SetLife, &b, &Listener::Event_Pow);
  EXPECT_THROW(EventMgr::Tigger<GameEvent::SetLife>(int32_t{1}), std::runtime_error);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1"}));
  // The registrations are intact for the next raise.
  fail = false;
  calls.clear();
  EventMgr::Tigger<GameEvent::SetLife>(int32_t{2});
  EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:2"}));
}

TEST_F(EventMgrTest, NestedRaiseOfTheSameEventUsesItsOwnList) {
  Listener a("a"), b("b");
  int depth = 0;
  a.onCall = [&] {
    if (depth++ == 0) {
      EventMgr::Remove(GameEvent::SetLife, &b, &Listener::Event_Pow);
      EventMgr::Tigger<GameEvent::SetLife>(int32_t{9});
    }
  };
  EventMgr::Add(GameEvent::SetLife, &a, &Listener::Event_Pow);
  EventMgr::Add(GameEvent::SetLife, &b, &Listener::Event_Pow);
  EventMgr::Tigger<GameEvent::SetLife>(int32_t{1});
  // The inner raise sees b removed; the outer one skips b, a plain target removed before its turn.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "a:9"}));
}

TEST_F(EventMgrTest, FreeHandlersAreKeyedAndClearDropsEverything) {
  Listener a("a");
  int key1 = 0, key2 = 0;
  EventMgr::Add(GameEvent::Win, &key1, [](const EventPayload&) { calls.push_back("k1"); });
  EventMgr::Add(GameEvent::Win, &key2, [](const EventPayload&) { calls.push_back("k2"); });
  EventMgr::Add(GameEvent::Win, &a, &Listener::Event_Win);
  EventMgr::Remove(GameEvent::Win, &a);  // a member handler is not a free handler of that key
  EventMgr::Remove(GameEvent::Win, &key1);
  EventMgr::Tigger<GameEvent::Win>();
  EXPECT_EQ(calls, (std::vector<std::string>{"k2", "a:win"}));

  EventMgr::Clear();
  calls.clear();
  EventMgr::Tigger<GameEvent::Win>();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(EventMgr::HandlerCount(GameEvent::Win), 0u);
}

TEST_F(EventMgrTest, PayloadAsGivesTheValueOrNullWithALogLine) {
  testing_support::LogCapture log;
  EventPayload boxed = int64_t{5};
  ASSERT_NE(EventMgr::PayloadAs<int64_t>(boxed), nullptr);
  EXPECT_EQ(*EventMgr::PayloadAs<int64_t>(boxed), 5);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(EventMgr::PayloadAs<int32_t>(boxed), nullptr);  // boxed as 64-bit, asked as 32-bit
  EXPECT_EQ(EventMgr::PayloadAs<int32_t>(EventPayload{}), nullptr);
  EXPECT_EQ(log.lines.size(), 2u);
}

// Whether the typed raise of E compiles with these arguments.
template <GameEvent E, class... A>
constexpr bool CanRaise = requires(A... a) { EventMgr::Tigger<E>(a...); };

// A raise whose payload is not the event's own type reaches no handler and says so; the
// typed raise cannot even be written with a wrong type.
TEST_F(EventMgrTest, ARaiseWithAnotherEventsPayloadIsRefused) {
  struct Case {
    const char* name;
    GameEvent event;
    EventPayload payload;
    bool called;
  };
  const Case cases[] = {
      {"32-bit number for SetLife", GameEvent::SetLife, int32_t{3}, true},
      {"64-bit number for SetLife", GameEvent::SetLife, int64_t{3}, false},
      {"nothing for SetLife", GameEvent::SetLife, EventPayload{}, false},
      {"64-bit number for UO_AddGold", GameEvent::UO_AddGold, int64_t{3}, true},
      {"nothing for Win", GameEvent::Win, EventPayload{}, true},
      {"NoPayload for Win", GameEvent::Win, NoPayload{}, true},
      {"a number for Win", GameEvent::Win, int32_t{1}, false},
      {"a number for an unknown event", static_cast<GameEvent>(99), int32_t{1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log;
    int seen = 0;
    EventMgr::Add(c.event, &seen, [&seen](const EventPayload&) { ++seen; });
    EventMgr::Tigger(c.event, c.payload);
    EXPECT_EQ(seen, c.called ? 1 : 0);
    EXPECT_EQ(log.Has({"carries another payload"}), !c.called);
    EventMgr::Remove(c.event, &seen);
  }
  static_assert(!CanRaise<GameEvent::Win, int32_t>);
  static_assert(!CanRaise<GameEvent::SetLife>);
  static_assert(!CanRaise<GameEvent::SetLife, std::string>);
  static_assert(CanRaise<GameEvent::SetLife, int32_t>);
  static_assert(CanRaise<GameEvent::Win>);
}

}  // namespace
