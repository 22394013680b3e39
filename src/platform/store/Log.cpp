#include "platform/store/Log.h"

#include <cstdio>
#include <map>

namespace plat {
namespace {
struct LogState {
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  bool echo = true;
};
LogState& State() {
  static LogState s;
  return s;
}
const char* Prefix(LogLevel l) {
  switch (l) {
    case LogLevel::Warning: return "[warn] ";
    case LogLevel::Error: return "[error] ";
    default: return "[info] ";
  }
}
}  // namespace

void Log::Info(const std::string& msg) { Write(LogLevel::Info, msg); }
void Log::Warning(const std::string& msg) { Write(LogLevel::Warning, msg); }
void Log::Error(const std::string& msg) { Write(LogLevel::Error, msg); }

void Log::Write(LogLevel level, const std::string& msg) {
  auto& s = State();
  if (s.echo) std::fprintf(stderr, "%s%s\n", Prefix(level), msg.c_str());
  // Copy so a listener may unsubscribe itself while being called.
  auto listeners = s.listeners;
  for (auto& [id, fn] : listeners) fn(level, msg);
}

int Log::Subscribe(Listener fn) {
  auto& s = State();
  int id = s.nextId++;
  s.listeners.emplace(id, std::move(fn));
  return id;
}

void Log::Unsubscribe(int id) { State().listeners.erase(id); }
void Log::SetEcho(bool on) { State().echo = on; }

}  // namespace plat
