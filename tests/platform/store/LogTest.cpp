/*
 * Checks how Log passes lines to subscribers and to standard error. A line logged on the main
 * thread reaches subscribers at once, while a worker's line waits in a queue until the main thread
 * delivers it. Echo settings and subscriptions are shared by the whole process, so each test
 * undoes its own; the subscribers also capture local variables by reference and must be removed
 * before those go out of scope.
 */
#include "platform/store/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using plat::Log;
using plat::LogLevel;

TEST(Log, SubscribersGetLinesInOrderUntilUnsubscribed) {
  Log::SetEcho(false);
  std::vector<std::pair<LogLevel, std::string>> got;
  const int id = Log::Subscribe([&](LogLevel l, const std::string& m) { got.emplace_back(l, m); });
  Log::Info("a");
  Log::Warning("b");
  Log::Error("c");
  Log::Unsubscribe(id);
  Log::Info("d");
  Log::SetEcho(true);
  const std::vector<std::pair<LogLevel, std::string>> expected = {
      {LogLevel::Info, "a"}, {LogLevel::Warning, "b"}, {LogLevel::Error, "c"}};
  EXPECT_EQ(got, expected);
}

TEST(Log, LinesFromOtherThreadsReachSubscribersOnTheMainThread) {
  Log::SetEcho(false);
  const auto main = std::this_thread::get_id();
  std::vector<std::string> got;
  bool offMain = false;
  const int id = Log::Subscribe([&](LogLevel, const std::string& m) {
    offMain |= std::this_thread::get_id() != main;
    got.push_back(m);
  });
  // Joining before the checks means both lines are already logged, so an empty list shows queuing
  // and not a slow thread.
  std::thread([] {
    Log::Error("from worker 1");
    Log::Error("from worker 2");
  }).join();
  EXPECT_TRUE(got.empty());  // not delivered on the worker
  // Runs the subscribers on the calling thread, which is what offMain checks.
  Log::DeliverQueued();
  EXPECT_EQ(got, (std::vector<std::string>{"from worker 1", "from worker 2"}));
  // A main-thread line first delivers what is still queued, keeping the order.
  std::thread([] { Log::Info("late worker"); }).join();
  Log::Info("main");
  EXPECT_EQ(got.back(), "main");
  EXPECT_EQ(got[got.size() - 2], "late worker");
  EXPECT_FALSE(offMain);
  Log::Unsubscribe(id);
  Log::SetEcho(true);
}

TEST(Log, EchoLevelChoosesWhatReachesStandardErrorWhileSubscribersGetEverything) {
  struct Case {
    LogLevel lowest;
    const char* echoed;  // of the four lines written, in order
  };
  const Case cases[] = {
      {LogLevel::Debug, "DIWE"},
      {LogLevel::Info, "IWE"},  // the default
      {LogLevel::Warning, "WE"},
      {LogLevel::Error, "E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.echoed);
    std::string got;
    // The echo level filters standard error only, so this subscriber should collect "DIWE" in
    // every case.
    int id = Log::Subscribe([&](LogLevel, const std::string& m) { got += m; });
    Log::SetEcho(true);
    Log::SetEchoLevel(c.lowest);
    testing::internal::CaptureStderr();
    Log::Debug("D");
    Log::Info("I");
    Log::Warning("W");
    Log::Error("E");
    std::string err = testing::internal::GetCapturedStderr();
    // Put back before the checks, so the next case and later tests start from the default level.
    Log::SetEchoLevel(LogLevel::Info);
    Log::Unsubscribe(id);
    EXPECT_EQ(got, "DIWE");
    std::string echoed;
    // Looks for a letter that follows "] " and ends the line, so the same letter inside the line's
    // prefix does not count.
    for (char ch : std::string("DIWE"))
      if (err.find(std::string("] ") + ch + "\n") != std::string::npos) echoed += ch;
    EXPECT_EQ(echoed, c.echoed);
  }
}
