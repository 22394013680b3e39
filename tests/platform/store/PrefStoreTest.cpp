/*
 * Checks PrefStore, a typed key-value store kept in one JSON file. Values change in memory first;
 * Save writes them to a temporary file that is renamed over the real one, and SaveSoon leaves that
 * write to a worker thread that FinishWrites waits for. Most tests write with one store and read
 * with a second one on the same folder, so they see what reached the disk. The rest cover crashes
 * in the middle of a save, damaged files, failing disks and forked copies of the process.
 */
#include "platform/store/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using plat::PrefStore;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// Gives each test a folder of its own. The save hook is static and shared by every store, so
// TearDown clears it to keep it from firing in a later test.
class PrefStoreTest : public ::testing::Test {
 protected:
  void TearDown() override { PrefStore::SetSaveHook(nullptr); }
  fs::path File() const { return dir.path / PrefStore::kFileName; }
  TempDir dir;
};

}  // namespace

TEST_F(PrefStoreTest, ValuesByTypeAndKey) {
  PrefStore s(dir.path);
  EXPECT_FALSE(s.HasKey("scene"));
  EXPECT_EQ(s.GetInt("scene"), 0);
  EXPECT_EQ(s.GetInt("scene", -1), -1);
  s.SetInt("scene", 12);
  s.SetString("name", "球");
  s.SetInt64("gold", 5'000'000'000);
  EXPECT_EQ(s.GetInt("scene"), 12);
  EXPECT_EQ(s.GetInt64("scene"), 12);
  EXPECT_EQ(s.GetString("name"), "球");
  EXPECT_EQ(s.GetInt64("gold"), 5'000'000'000);
  // Asking for the other type, or a 32-bit read of a wider number, gives the fallback.
  EXPECT_EQ(s.GetInt("name", 7), 7);
  EXPECT_EQ(s.GetString("scene", "x"), "x");
  // 5,000,000,000 is above the 32-bit maximum of 2,147,483,647; the fallback is returned rather
  // than a truncated number.
  EXPECT_EQ(s.GetInt("gold", 3), 3);
  // A key holds one value of one type, so the text replaces the number instead of standing beside
  // it.
  s.SetString("scene", "now text");
  EXPECT_EQ(s.GetInt("scene", 4), 4);

  s.DeleteKey("name");
  EXPECT_FALSE(s.HasKey("name"));
  EXPECT_TRUE(s.HasKey("gold"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("gold"));
  EXPECT_FALSE(s.HasKey("scene"));
}

TEST_F(PrefStoreTest, SavedValuesSurviveAReopen) {
  const std::string packed(200'000, 'Q');
  {
    PrefStore s(dir.path);
    // The smallest int, written as a subtraction because 2147483648 does not fit an int and
    // negating it would give a wider type.
    s.SetInt("mode", -2'147'483'647 - 1);
    s.SetInt64("big", INT64_MAX);
    s.SetString("UserData_3.0", packed);
    s.SetString("empty", "");
    s.SetString("text", "línea\n\"quoted\" 中文");
    ASSERT_TRUE(s.Save());
    s.SetInt("unsaved", 1);  // never saved: must not come back
  }
  PrefStore again(dir.path);
  EXPECT_EQ(again.GetInt("mode"), -2'147'483'647 - 1);
  EXPECT_EQ(again.GetInt64("big"), INT64_MAX);
  EXPECT_EQ(again.GetString("UserData_3.0"), packed);
  EXPECT_TRUE(again.HasKey("empty"));
  EXPECT_EQ(again.GetString("text"), "línea\n\"quoted\" 中文");
  EXPECT_FALSE(again.HasKey("unsaved"));

  // Deletions are saved too.
  again.DeleteKey("mode");
  ASSERT_TRUE(again.Save());
  EXPECT_FALSE(PrefStore(dir.path).HasKey("mode"));
}

TEST_F(PrefStoreTest, FileIsAPlainJsonObject) {
  PrefStore s(dir.path);
  s.SetInt("scene", 3);
  s.SetString("name", "a");
  ASSERT_TRUE(s.Save());
  // Compared after parsing, so key order and spacing in the file are free to change.
  EXPECT_EQ(nlohmann::json::parse(ReadAll(File())), nlohmann::json({{"scene", 3}, {"name", "a"}}));
  EXPECT_FALSE(fs::exists(fs::path(File()).concat(".tmp")));
}

TEST_F(PrefStoreTest, CrashDuringSaveLeavesOldOrNewFile) {
  struct Case {
    PrefStore::SaveStep step;
    bool useAbort;
    bool expectNew;
  };
  // The rename is the dividing line: a process that dies before it leaves the old file in force,
  // and one that dies after it leaves the new one.
  const std::vector<Case> cases = {
      {PrefStore::SaveStep::HalfWritten, false, false},
      {PrefStore::SaveStep::HalfWritten, true, false},
      {PrefStore::SaveStep::TempWritten, false, false},
      {PrefStore::SaveStep::TempWritten, true, false},
      {PrefStore::SaveStep::Renamed, false, true},
  };
  for (const auto& c : cases) {
    // The trace number joins both settings: the last digit is 1 for abort, the digits before it
    // are the step.
    SCOPED_TRACE(static_cast<int>(c.step) * 10 + c.useAbort);
    {
      PrefStore s(dir.path);
      // The case before may have left another value in the file, so each one starts again from
      // "old".
      s.DeleteAll();
      s.SetString("v", "old");
      ASSERT_TRUE(s.Save());
    }
    // The child inherits a copy of any buffered output; flushing first keeps that text from being
    // printed twice.
    fflush(nullptr);
    // The crash happens in a child process, so the test itself survives to inspect the file. The
    // hook is set in the child only.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      rlimit none{0, 0};
      setrlimit(RLIMIT_CORE, &none);  // no core file from abort()
      PrefStore s(dir.path);
      s.SetString("v", std::string(100'000, 'n'));  // big enough to split into halves
      PrefStore::SetSaveHook([&](PrefStore::SaveStep step) {
        if (step != c.step) return;
        if (c.useAbort) std::abort();
        // Ends the process at once, without destructors that could still tidy up or finish the
        // save. Code 3 tells this exit apart from the 0 below.
        _exit(3);
      });
      s.Save();
      _exit(0);  // the hook did not fire: the parent sees exit code 0 and fails
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (c.useAbort) {
      ASSERT_TRUE(WIFSIGNALED(status));
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_EQ(WEXITSTATUS(status), 3);
    }
    LogCapture log;
    PrefStore reopened(dir.path);
    EXPECT_EQ(reopened.GetString("v"), c.expectNew ? std::string(100'000, 'n') : "old");
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // The unfinished temporary file is cleared away on open.
    EXPECT_FALSE(fs::exists(fs::path(File()).concat(".tmp")));
  }
}

TEST_F(PrefStoreTest, UnreadableFileIsKeptAsideAndStoreStartsEmpty) {
  // Covers empty and cut-off text, a top level that is not an object, and values that are neither
  // text nor a 64-bit signed integer. The last number is 2^64 - 1, valid JSON but too large for
  // int64_t.
  const std::vector<std::string> broken = {
      "",
      "{\"scene\": 1",
      "[1, 2]",
      "\"text\"",
      "{\"a\": 1.5}",
      "{\"a\": [1]}",
      "{\"a\": true}",
      "{\"a\": null}",
      "{\"a\": {\"b\": 1}}",
      "{\"a\": 18446744073709551615}",
  };
  for (const auto& text : broken) {
    SCOPED_TRACE(text);
    TempDir d;
    const fs::path file = d.path / PrefStore::kFileName;
    WriteAll(file, text);
    LogCapture log;
    // Opened in a separate step because the constructor cannot return whether the file was
    // readable.
    PrefStore s;
    EXPECT_FALSE(s.Open(d.path));
    EXPECT_FALSE(s.HasKey("scene"));
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(log.Has({"prefs.json.bad"})) << (log.lines.empty() ? "" : log.lines[0]);
    // The copy must match byte for byte, so nothing of the damaged file is lost.
    EXPECT_EQ(ReadAll(fs::path(file).concat(".bad")), text);
    // The store works on: the next save writes a fresh file.
    s.SetInt("scene", 2);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(PrefStore(d.path).GetInt("scene"), 2);
  }
}

TEST_F(PrefStoreTest, SomethingOtherThanAFileIsMovedAsideUnread) {
  // A folder used to read as empty text; a named pipe blocked the start for good.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    fs::file_type kept;
  };
  // Each case puts something other than a regular file where the preferences belong and names the
  // type that must turn up again under the .bad name.
  const Case cases[] = {
      {"a folder",
       [](const fs::path& p) {
         fs::create_directory(p);
         WriteAll(p / "inside", "kept");
       },
       fs::file_type::directory},
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       fs::file_type::fifo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    const fs::path file = d.path / PrefStore::kFileName;
    c.make(file);
    LogCapture log;
    PrefStore s;
    EXPECT_FALSE(s.Open(d.path));
    EXPECT_TRUE(log.Has({"it is not a file", "prefs.json.bad"}));
    const fs::path aside = fs::path(file).concat(".bad");
    // Reads the type without opening the entry; opening a pipe for reading would wait for a
    // writer.
    EXPECT_EQ(fs::symlink_status(aside).type(), c.kept);
    if (c.kept == fs::file_type::directory) {
      EXPECT_EQ(ReadAll(aside / "inside"), "kept");
    }
    // The store works on: the next save writes a real file.
    s.SetInt("scene", 2);
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(PrefStore(d.path).GetInt("scene"), 2);
  }
}

TEST_F(PrefStoreTest, KeptAsideCopiesAreNeverOverwritten) {
  // Opening a store is enough to move a broken file aside, so the short-lived stores below need no
  // further call.
  WriteAll(File(), "first broken");
  { PrefStore s(dir.path); }
  WriteAll(File(), "second broken");
  { PrefStore s(dir.path); }
  WriteAll(File(), "third broken");
  LogCapture log;
  PrefStore s(dir.path);
  EXPECT_EQ(ReadAll(fs::path(File()).concat(".bad")), "first broken");
  EXPECT_EQ(ReadAll(fs::path(File()).concat(".bad-2")), "second broken");
  EXPECT_EQ(ReadAll(fs::path(File()).concat(".bad-3")), "third broken");
  EXPECT_TRUE(log.Has({"prefs.json.bad-3"}));
  // The broken file was moved, not copied, and opening alone does not write a new one.
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PrefStoreTest, OnlyTheNewestKeptAsideCopiesStay) {
  const int kept = PrefStore::kKeptAsideCopies;
  // The first copy has no number: 1 gives ".bad", 2 gives ".bad-2".
  auto aside = [&](int n) {
    return fs::path(File()).concat(n == 1 ? ".bad" : ".bad-" + std::to_string(n));
  };
  // A file beside them that only looks like a copy is not one.
  WriteAll(fs::path(File()).concat(".bad-x"), "not a copy");
  // Makes three copies more than may stay, so numbers 1 to 3 must go and 4 to kept + 3 remain.
  for (int i = 1; i <= kept + 3; ++i) {
    WriteAll(File(), "broken " + std::to_string(i));
    LogCapture log;
    PrefStore s(dir.path);
    EXPECT_TRUE(log.Has({aside(i).filename().string()})) << i;
  }
  for (int i = 1; i <= kept + 3; ++i)
    if (i <= 3) EXPECT_FALSE(fs::exists(aside(i))) << i;
    else EXPECT_EQ(ReadAll(aside(i)), "broken " + std::to_string(i));
  EXPECT_EQ(ReadAll(fs::path(File()).concat(".bad-x")), "not a copy");
  // A copy removed by hand leaves a gap that the next copy does not fill: it comes after the
  // newest, and the oldest goes.
  fs::remove(aside(kept));
  WriteAll(File(), "after the gap");
  { PrefStore s(dir.path); }
  EXPECT_FALSE(fs::exists(aside(kept)));
  EXPECT_EQ(ReadAll(aside(kept + 4)), "after the gap");
  // Age goes by number, not by how many copies exist. The new copy is kept + 4, so copy 4 is now
  // kept numbers behind and goes, although the copy removed by hand left room.
  EXPECT_FALSE(fs::exists(aside(4)));
  EXPECT_EQ(ReadAll(aside(kept + 3)), "broken " + std::to_string(kept + 3));
}

TEST_F(PrefStoreTest, FailedSaveReportsFailureAndKeepsTheOldFile) {
  PrefStore s(dir.path);
  s.SetString("v", "old");
  ASSERT_TRUE(s.Save());
  // A folder where the temporary file should go makes the write fail.
  fs::create_directories(fs::path(File()).concat(".tmp") / "blocker");
  s.SetString("v", "new");
  LogCapture log;
  // The folder in the way is not empty, so a plain remove cannot clear it either. The save stops
  // before the rename, which is why the old file is still whole.
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(log.Has({"cannot save"}));
  EXPECT_EQ(nlohmann::json::parse(ReadAll(File()))["v"], "old");
  // Once the obstacle is gone the pending change is saved.
  fs::remove_all(fs::path(File()).concat(".tmp"));
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(PrefStore(dir.path).GetString("v"), "new");
}

TEST_F(PrefStoreTest, StoreWithoutFolderKeepsValuesInMemory) {
  PrefStore s;
  s.SetInt("k", 1);
  // With no folder there is nothing to write, and that counts as success, so callers need no
  // special case.
  EXPECT_TRUE(s.Save());
  EXPECT_EQ(s.GetInt("k"), 1);
  EXPECT_TRUE(s.FilePath().empty());
}

TEST_F(PrefStoreTest, OpeningAnotherFolderDropsEarlierValues) {
  TempDir other;
  {
    PrefStore s(other.path);
    s.SetInt("there", 1);
    s.Save();
  }
  PrefStore s(dir.path);
  s.SetInt("here", 1);
  // Open replaces what is in memory instead of merging; "here" was not saved and is gone.
  EXPECT_TRUE(s.Open(other.path));
  EXPECT_FALSE(s.HasKey("here"));
  EXPECT_EQ(s.GetInt("there"), 1);
}

TEST_F(PrefStoreTest, InvalidUtf8IsSavedReplacedInsteadOfFailing) {
  PrefStore s(dir.path);
  // The literal is split because b is a hex digit: "\xffb" would be read as one escape that is too
  // large for a char.
  s.SetString("bad", std::string("a\xff" "b"));
  s.SetString("good", "ok");
  LogCapture log;
  EXPECT_TRUE(s.Save());
  EXPECT_TRUE(log.Has({"UTF-8"}));
  PrefStore again(dir.path);
  EXPECT_EQ(again.GetString("good"), "ok");
  // EF BF BD is U+FFFD, the replacement character, in UTF-8. It takes the place of the single bad
  // byte, and the letters around it stay.
  EXPECT_EQ(again.GetString("bad"), "a\xEF\xBF\xBD" "b");
}

TEST_F(PrefStoreTest, FailedSavesAreReportedOncePerCauseAndRetried) {
  struct Case {
    const char* name;
    PrefStore::SaveProblem cause;
    std::function<bool(const fs::path& folder)> breakIt;  // false: cannot be set up here
    std::function<void(const fs::path& folder)> mend;
  };
  // breakIt and mend work as a pair on the folder. The file-size limit applies to the whole
  // process, so until mend has run it would also stop other files from growing.
  const std::vector<Case> cases = {
      {"folder replaced by a file", PrefStore::SaveProblem::NoFolder,
       [](const fs::path& f) {
         fs::remove_all(f);
         WriteAll(f, "not a folder");
         return true;
       },
       [](const fs::path& f) { fs::remove(f); }},
      {"disk full", PrefStore::SaveProblem::DiskFull,
       [](const fs::path&) {
         // A file-size limit makes writes fail as on a full disk (EFBIG instead of ENOSPC).
         signal(SIGXFSZ, SIG_IGN);
         // 16 bytes is far less than the 1,000-character value saved below. Only the soft limit is
         // lowered; with the hard limit left unlimited, mend can raise it again without special
         // rights.
         rlimit tiny{16, RLIM_INFINITY};
         return setrlimit(RLIMIT_FSIZE, &tiny) == 0;
       },
       [](const fs::path&) {
         rlimit none{RLIM_INFINITY, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &none);
       }},
      {"read-only folder", PrefStore::SaveProblem::ReadOnly,
       [](const fs::path& f) {
         // Without write permission on the folder no temporary file can be created in it, while
         // the existing file can still be found and read.
         fs::permissions(f, fs::perms::owner_read | fs::perms::owner_exec);
         return geteuid() != 0;  // the super-user writes anyway
       },
       [](const fs::path& f) { fs::permissions(f, fs::perms::owner_all); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path folder = dir.path / "data";
    fs::create_directories(folder);
    PrefStore s(folder);
    s.SetString("v", "old");
    ASSERT_TRUE(s.Save());
    bool broken = c.breakIt(folder);
    if (!broken) {
      // breakIt may have changed the folder before it reported false, so mend must run here too or
      // the folder could not be removed.
      c.mend(folder);
      fs::remove_all(folder);
      std::cerr << "skipped: " << c.name << " cannot be set up for this user\n";
      continue;
    }
    LogCapture log;
    s.SetString("v", std::string(1000, 'n'));
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(s.LastProblem(), c.cause);
    // A second change during the failure must join the first and be written with it by the retry.
    s.SetString("w", "more");
    EXPECT_FALSE(s.Save());
    // The cause is still there, so the retry fails as well, and it must not add another log line.
    EXPECT_FALSE(s.RetryPending());
    // One line for the cause, however many saves fail; the player is told once.
    EXPECT_EQ(log.lines.size(), 1u) << log.lines.back();
    EXPECT_TRUE(log.Has({"cannot save", "progress will not be kept"}));
    // Hands over a new cause once and then reports None, whereas LastProblem keeps the cause until
    // a save succeeds.
    EXPECT_EQ(s.TakeNewProblem(), c.cause);
    EXPECT_EQ(s.TakeNewProblem(), PrefStore::SaveProblem::None);

    // For the first case this only removes the file that stood in the folder's place, so the retry
    // has to create the folder again.
    c.mend(folder);
    EXPECT_TRUE(s.RetryPending());
    EXPECT_EQ(s.LastProblem(), PrefStore::SaveProblem::None);
    EXPECT_TRUE(log.Has({"saved", "again"}));
    PrefStore reopened(folder);
    EXPECT_EQ(reopened.GetString("v"), std::string(1000, 'n'));
    EXPECT_EQ(reopened.GetString("w"), "more");
    fs::remove_all(folder);
  }
}

TEST_F(PrefStoreTest, KeptStoredValueIsWrittenUnchanged) {
  {
    PrefStore s(dir.path);
    s.SetString("profile", "original bytes");
    s.SetString("other", "a");
    ASSERT_TRUE(s.Save());
  }
  PrefStore s(dir.path);
  // Called before the new value is set. From then on "profile" changes in memory only, and a save
  // writes the stored text back for it, while other keys are saved as usual.
  s.KeepStored("profile");
  s.SetString("profile", "defaults");
  s.SetString("other", "b");
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(s.GetString("profile"), "defaults");  // in play for this run
  PrefStore reopened(dir.path);
  EXPECT_EQ(reopened.GetString("profile"), "original bytes");
  EXPECT_EQ(reopened.GetString("other"), "b");
}

TEST_F(PrefStoreTest, WritesLeftToTheWorkerLandInOrderWithSaves) {
  PrefStore s(dir.path);
  s.SetString("list", "first");
  s.SaveSoon();
  s.SetString("list", "second");
  s.SaveSoon();  // replaces the first when that has not begun
  // Waits for the worker; without it the store opened next could read the file before the second
  // write has landed.
  s.FinishWrites();
  EXPECT_EQ(PrefStore(dir.path).GetString("list"), "second");
  // A save made while a write is under way comes after it and holds the newest values.
  s.SetString("list", std::string(200000, 'x'));
  s.SaveSoon();
  s.SetInt("gold", 7);
  // Save must not return while an older write can still finish after it: that write was requested
  // before "gold" was set and would wipe it from the file.
  ASSERT_TRUE(s.Save());
  PrefStore reopened(dir.path);
  EXPECT_EQ(reopened.GetString("list"), std::string(200000, 'x'));
  EXPECT_EQ(reopened.GetInt("gold"), 7);
  // The store closing waits for its last write.
  {
    PrefStore last(dir.path);
    last.SetString("list", "closing");
    last.SaveSoon();
  }
  EXPECT_EQ(PrefStore(dir.path).GetString("list"), "closing");
  EXPECT_FALSE(fs::exists(fs::path(File()).concat(".tmp")));
}

TEST_F(PrefStoreTest, ADetachedCopyOfTheProcessNeverWritesTheFile) {
  PrefStore s(dir.path);
  s.SetInt("gold", 1);
  s.SaveSoon();  // the writer's thread now exists, in this process only
  // Leaves the worker idle before the fork, so the text read next is final and no write is cut in
  // two by it.
  s.FinishWrites();
  const std::string before = ReadAll(File());
  // fork copies only the calling thread. The child has the store's memory but no writer thread, so
  // waiting for that thread there would not end.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The alarm's signal kills the child, so WIFEXITED is false in the parent and the test fails.
    alarm(20);  // a copy stuck on the writer's lock fails the test instead of stalling it
    s.Detach();
    s.SetInt("gold", 999);
    // After Detach the store behaves like one without a folder: saving succeeds, values stay in
    // memory and FilePath is empty.
    bool saved = s.Save();
    s.SetInt("gold", 998);
    s.SaveSoon();
    s.FinishWrites();
    // The child reports through its exit code, because a failed EXPECT in it would not reach the
    // parent's test run. _exit also skips the destructors of the copied objects, such as the one
    // for the shared temporary folder.
    _exit(saved && s.GetInt("gold") == 998 && s.FilePath().empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadAll(File()), before);
  EXPECT_FALSE(fs::exists(fs::path(File()).concat(".tmp")));
  // The original goes on saving to its file.
  s.SetInt("gold", 2);
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(PrefStore(dir.path).GetInt("gold"), 2);
}

TEST_F(PrefStoreTest, AFailedWriteOfTheWorkerIsReportedAndRetried) {
  PrefStore s(dir.path);
  s.SetString("v", "old");
  ASSERT_TRUE(s.Save());
  fs::create_directories(fs::path(File()).concat(".tmp") / "blocker");
  LogCapture log;
  s.SetString("v", "new");
  s.SaveSoon();
  // SaveSoon returns no result. The failure shows only after this wait, so the checks below would
  // otherwise race with the worker.
  s.FinishWrites();
  EXPECT_TRUE(log.Has({"cannot save"}));
  // Only that some cause is recorded matters here; the exact causes are checked with Save above.
  EXPECT_NE(s.LastProblem(), PrefStore::SaveProblem::None);
  EXPECT_NE(s.TakeNewProblem(), PrefStore::SaveProblem::None);
  EXPECT_EQ(nlohmann::json::parse(ReadAll(File()))["v"], "old");
  // The change is pending again: the retry writes it once the obstacle is gone.
  fs::remove_all(fs::path(File()).concat(".tmp"));
  EXPECT_TRUE(s.RetryPending());
  EXPECT_EQ(s.LastProblem(), PrefStore::SaveProblem::None);
  EXPECT_EQ(PrefStore(dir.path).GetString("v"), "new");
}
