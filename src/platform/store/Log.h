#pragma once
// The game's log: lines to standard error and to every subscriber.
#include <functional>
#include <string>

namespace plat {

/// Severity of a log line.
enum class LogLevel { Debug, Info, Warning, Error };

/// Process-wide log. Every line goes to standard error (unless muted) and to each subscriber,
/// always on the main thread: a line written on another thread is echoed at once and handed to
/// subscribers by the next main-thread Write or DeliverQueued.
class Log {
 public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  /// Details for developers (frame rates, choices made); not echoed unless asked for.
  static void Debug(const std::string& msg);
  static void Info(const std::string& msg);
  static void Warning(const std::string& msg);
  static void Error(const std::string& msg);
  static void Write(LogLevel level, const std::string& msg);

  /// Adds a message subscriber; returns an id for Unsubscribe.
  static int Subscribe(Listener fn);
  static void Unsubscribe(int id);
  /// Stops (or restarts) echoing to standard error; subscribers still get every line.
  static void SetEcho(bool on);
  /// Echoes only lines of `lowest` and above (default Info: everything but Debug).
  static void SetEchoLevel(LogLevel lowest);
  /// Main thread: hands lines written by other threads to the subscribers.
  static void DeliverQueued();
};

}  // namespace plat
