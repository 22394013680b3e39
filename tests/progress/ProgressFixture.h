#pragma once
// Shared set-up of the profile and replay tests: a fresh preference store and profile per test,
// and a recorder of the events the managers raise.
#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <sstream>
#include <string>
#include <initializer_list>
#include <utility>
#include <vector>

#include "foundation/EventMgr.h"
#include "platform/store/AsideFiles.h"
#include "platform/store/Device.h"
#include "platform/store/PrefStore.h"
#include "progress/ProfileView.h"
#include "progress/UserDataMgr.h"
#include "progress/VideoDataMgr.h"
#include "support/TempDir.h"

/// Records every raise of the given events, in order, while alive.
class EventRecorder {
 public:
  EventRecorder(std::initializer_list<GameEvent> events)
      : EventRecorder(std::vector<GameEvent>(events)) {}
  explicit EventRecorder(std::vector<GameEvent> events) : events_(std::move(events)) {
    for (GameEvent e : events_)
      EventMgr::Add(e, this, [this, e](const EventPayload& p) { raised.emplace_back(e, p); });
  }
  ~EventRecorder() {
    for (GameEvent e : events_) EventMgr::Remove(e, this);
  }
  size_t Count(GameEvent e) const {
    size_t n = 0;
    for (auto& r : raised) n += r.first == e;
    return n;
  }
  /// The payload of the last raise of `e` as T; fails the test when absent or of another type.
  template <class T>
  T Last(GameEvent e) const {
    for (auto it = raised.rbegin(); it != raised.rend(); ++it)
      if (it->first == e) {
        const T* v = std::any_cast<T>(&it->second);
        EXPECT_NE(v, nullptr) << "payload of another type";
        return v ? *v : T{};
      }
    ADD_FAILURE() << "event not raised";
    return T{};
  }
  std::vector<std::pair<GameEvent, EventPayload>> raised;

 private:
  std::vector<GameEvent> events_;
};

/// The preference store on a temporary folder (each test runs in a fresh game, so the managers
/// start empty).
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::PrefStore::Main().Open(dir.path);
    plat::Device::SetLanguageOverride(plat::SystemLanguage::English);
  }
  void TearDown() override { plat::Device::SetLanguageOverride(std::nullopt); }

  plat::PrefStore& Store() { return plat::PrefStore::Main(); }
  /// Re-reads the store's file, as a restart of the game would.
  void Restart() { plat::PrefStore::Main().Open(dir.path); }
  /// Contents of the kept copies of `key` in the data folder, oldest first.
  std::vector<std::string> Kept(const std::string& key) {
    std::vector<std::string> out;
    for (auto& f : plat::AsideFiles::List(dir.path)) {
      std::string name = f.filename().string();
      if (name.find("-" + key) == std::string::npos) continue;
      std::ifstream in(f, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      out.push_back(text.str());
    }
    return out;
  }

  testing_support::TempDir dir;
};
