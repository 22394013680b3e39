/*
 * Sends each line to standard error at once and to listeners on the main thread. Lines from other
 * threads wait in a queue until the main thread next writes or calls DeliverQueued. One mutex
 * guards the shared state; listeners are copied under it and called after it is released, so a
 * listener may log, subscribe or unsubscribe without deadlock.
 */
#include "platform/store/Log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace plat {
namespace {
struct LogState {
  std::mutex mutex;
  std::map<int, Log::Listener> listeners;
  std::vector<std::pair<LogLevel, std::string>> queued;  // written by other threads
  int nextId = 1;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Info;
};
LogState& State() {
  static LogState s;
  return s;
}
// The thread of the first log use; the initialiser below makes that happen during static
// initialisation, which runs on the main thread before main().
std::thread::id MainThread() {
  static const std::thread::id id = std::this_thread::get_id();
  return id;
}
const std::thread::id kMainThreadInit = MainThread();

const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Warning: return "[warn] ";
    case LogLevel::Error: return "[error] ";
    case LogLevel::Debug: return "[debug] ";
    default: return "[info] ";
  }
}
}  // namespace

void Log::Debug(const std::string& msg) { Write(LogLevel::Debug, msg); }
void Log::Info(const std::string& msg) { Write(LogLevel::Info, msg); }
void Log::Warning(const std::string& msg) { Write(LogLevel::Warning, msg); }
void Log::Error(const std::string& msg) { Write(LogLevel::Error, msg); }

void Log::Write(LogLevel level, const std::string& msg) {
  auto& s = State();
  {
    std::lock_guard lock(s.mutex);
    // Printed under the lock, so lines from several threads come out one after another. The level
    // test relies on LogLevel being declared from least to most severe.
    if (s.echo && level >= s.echoLevel) std::fprintf(stderr, "%s%s\n", Prefix(level), msg.c_str());
    if (std::this_thread::get_id() != MainThread()) {
      s.queued.emplace_back(level, msg);
      return;
    }
  }
  // Earlier lines from other threads go out before this one. The lock must be free here, because
  // DeliverQueued takes the same non-recursive mutex.
  DeliverQueued();
  std::map<int, Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    // Copy so a listener may unsubscribe itself while being called.
    listeners = s.listeners;
  }
  // A listener removed by another one during this loop is still called once more, since the copy
  // keeps it.
  for (auto& [id, fn] : listeners) fn(level, msg);
}

void Log::DeliverQueued() {
  auto& s = State();
  if (std::this_thread::get_id() != MainThread()) return;
  std::vector<std::pair<LogLevel, std::string>> queued;
  std::map<int, Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    // The swap empties the queue in one step, so a listener that logs from inside the loop below
    // does not get these lines a second time.
    queued.swap(s.queued);
    listeners = s.listeners;
  }
  for (auto& [level, msg] : queued)
    for (auto& [id, fn] : listeners) fn(level, msg);
}

int Log::Subscribe(Listener fn) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids grow and the map is ordered by id, so listeners are called in the order they subscribed.
  int id = s.nextId++;
  s.listeners.emplace(id, std::move(fn));
  return id;
}

void Log::Unsubscribe(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

void Log::SetEcho(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

void Log::SetEchoLevel(LogLevel lowest) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echoLevel = lowest;
}

}  // namespace plat
