// savekill: kills a process that keeps saving the profile, at random moments, many times over,
// and checks after every kill that the profile loads (the old or the new one) with nothing lost.
//
//   savekill [--kills N] [--seed S] [--data-dir DIR]
//
// The saving process stores a list of replays once (so the preference file is large and a
// save takes a while), then adds one gold per save for ever. It reports over a pipe where each
// save stands (half written, temporary file complete, renamed, done), so the tool knows
// whether a kill fell inside a save. After each kill the profile must read without anything
// kept aside, hold every replay, and hold the gold of the last finished save or of the one
// in flight. Exit status 1 at the first loss, with its line.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "foundation/Tools.h"
#include "platform/core/ArgReader.h"
#include "platform/store/AsideFiles.h"
#include "platform/store/Log.h"
#include "platform/store/PrefStore.h"
#include "progress/UserDataMgr.h"
#include "progress/VideoDataMgr.h"
#include "scoring/Round.h"

namespace fs = std::filesystem;

namespace {

constexpr int kReplays = 30;

/// The saving process: never returns.
[[noreturn]] void Saver(const fs::path& dir, int out) {
  plat::PrefStore::Main().Open(dir);
  UserDataMgr::Load();
  VideoDataMgr::LoadVideoData();
  plat::PrefStore::SetSaveHook([out](plat::PrefStore::SaveStep step) {
    char c = step == plat::PrefStore::SaveStep::HalfWritten   ? 'H'
             : step == plat::PrefStore::SaveStep::TempWritten ? 'T'
                                                               : 'R';
    (void)!write(out, &c, 1);
  });
  (void)!write(out, "S", 1);  // loaded: the saves begin
  for (;;) {
    UserDataMgr::AddGold(1, false);
    (void)!write(out, "D", 1);
  }
}

/// A replay list large enough that writing the preference file takes a moment.
void StoreReplays(const fs::path& dir) {
  plat::PrefStore::Main().Open(dir);
  UserDataMgr::Load();
  VideoDataMgr::LoadVideoData();
  for (int i = 0; i < kReplays; ++i) {
    auto v = std::make_shared<VideoData>();
    v->CheckpointID = i + 1;
    for (int r = 0; r < 30; ++r) {
      Round round;
      round.Index = r;
      for (int b = 0; b < 16; ++b) {
        Ball ball;
        ball.Type = b ? BallType::Pure : BallType::Main;
        ball.Color = b ? BallColor(1 + b % 7) : BallColor::None;
        ball.X = 0.123456789 * b + r;
        ball.Z = 0.987654321 * b - i;
        round.BallList.push_back(ball);
      }
      v->RoundList.push_back(round);
    }
    VideoDataMgr::VideoDataList().insert(VideoDataMgr::VideoDataList().begin(), v);
  }
  VideoDataMgr::SaveVideoData();
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 200;
  uint64_t seed = 1;
  fs::path dir = fs::temp_directory_path() / ("savekill-" + std::to_string(getpid()));
  for (plat::ArgReader in({argv + 1, argv + argc}); in.Next();) {
    std::optional<int64_t> v;
    if (in.name == "--kills" && in.TakeValue() && (v = plat::ArgReader::Whole<int64_t>(in.value, 1, 1'000'000)))
      kills = int(*v);
    else if (in.name == "--seed" && in.TakeValue() &&
             (v = plat::ArgReader::Whole<int64_t>(in.value, 0, INT64_MAX)))
      seed = uint64_t(*v);
    else if (in.name == "--data-dir" && in.TakeValue() && !in.value.empty())
      dir = in.value;
    else {
      std::fprintf(stderr, "usage: savekill [--kills N] [--seed S] [--data-dir DIR]\n");
      return 2;
    }
  }
  plat::Log::SetEcho(false);
  fs::remove_all(dir);
  fs::create_directories(dir);
  StoreReplays(dir);
  int64_t gold = UserDataMgr::UserData().Gold;

  std::mt19937_64 random(seed);
  int midSave = 0, afterRename = 0;
  for (int k = 1; k <= kills; ++k) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 1;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
      close(pipeFds[0]);
      Saver(dir, pipeFds[1]);
    }
    close(pipeFds[1]);
    char ready = 0;
    if (read(pipeFds[0], &ready, 1) != 1 || ready != 'S') {
      std::printf("savekill: the saving process did not start\n");
      return 1;
    }
    usleep(useconds_t(std::uniform_int_distribution<int>(1'000, 60'000)(random)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::string marks;
    char buf[4096];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) marks.append(buf, size_t(n));
    close(pipeFds[0]);

    // Saves finished, and where the last one stood when the kill came.
    int64_t done = 0;
    for (char c : marks) done += c == 'D';
    char last = marks.empty() ? 'D' : marks.back();
    midSave += last == 'H' || last == 'T' || last == 'R';
    afterRename += last == 'R';
    // The first save of a run is the load's own (mends, nothing else); AddGold saves follow.
    int64_t oldGold = gold + done;
    int64_t newGold = oldGold + 1;

    plat::PrefStore::Main().Open(dir);
    UserDataMgr::UserData() = {};
    VideoDataMgr::VideoDataList().clear();
    UserDataMgr::Load();
    VideoDataMgr::LoadVideoData();
    int64_t now = UserDataMgr::UserData().Gold;
    // Half written: the old file; temporary file complete: the rename may just have happened;
    // renamed: the new file; between saves: the last finished one.
    bool goldOk = last == 'R'   ? now == newGold
                  : last == 'T' ? (now == oldGold || now == newGold)
                                : now == oldGold;
    if (!goldOk || VideoDataMgr::VideoDataList().size() != size_t(kReplays) ||
        !plat::AsideFiles::List(dir).empty()) {
      std::printf("savekill: kill %d lost data: gold %lld (expected %lld or %lld, last mark '%c'), "
                  "%zu replays, %zu kept files\n",
                  k, (long long)now, (long long)oldGold, (long long)newGold, last,
                  VideoDataMgr::VideoDataList().size(), plat::AsideFiles::List(dir).size());
      return 1;
    }
    gold = now;
  }
  std::printf("savekill: %d kills, %d of them during a save (%d just after the rename), profile "
              "and %d replays intact every time, final gold %lld\n",
              kills, midSave, afterRename, kReplays, (long long)gold);
  fs::remove_all(dir);
  return 0;
}
