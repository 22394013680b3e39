#pragma once
// Key-value preferences (integers and strings) kept in one JSON file, saved atomically.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace plat {

/// Integers and strings by key, like a phone's preference store. Values live in memory;
/// Save() writes them all to "<folder>/prefs.json" so that a crash at any moment leaves either
/// the previous file or the new one. A file that cannot be read is renamed aside (never
/// overwritten; the newest few such copies are kept), logged, and the store starts empty.
/// Use from the main thread.
class PrefStore {
 public:
  static constexpr const char* kFileName = "prefs.json";
  /// How many copies of unreadable files are kept beside it (the newest ones).
  static constexpr int kKeptAsideCopies = 5;

  /// Points in a save where the test hook is called.
  enum class SaveStep { HalfWritten, TempWritten, Renamed };
  /// Why saves fail: the folder is missing or not a folder, it cannot be written (read-only or
  /// no permission), the disk is full, or something else (logged with its reason).
  enum class SaveProblem { None, NoFolder, ReadOnly, DiskFull, Other };
  using SaveHook = std::function<void(SaveStep)>;

  /// A store kept in memory only (Save() succeeds without writing) until Open() is called.
  PrefStore();
  /// Opens the store on a folder (see Open).
  explicit PrefStore(const std::filesystem::path& folder);
  /// Waits for a file write still under way.
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  /// Binds the store to `folder` and loads its file; drops values held before. Returns false
  /// when the stored file was unreadable (it is kept aside) or could not be read at all.
  bool Open(const std::filesystem::path& folder);
  /// Stops saving for good, as if the store were in memory only, without touching a write under
  /// way: for a copy of the process (fork) that must never write the original's file. In such a
  /// copy the writer's thread does not exist and its lock may be held, so it is left as it is.
  void Detach();
  /// The file this store saves to; empty when in memory only.
  const std::filesystem::path& FilePath() const { return file_; }
  /// The folder of that file; empty when in memory only.
  const std::filesystem::path& Folder() const { return folder_; }

  /// The integer under `key`; `fallback` when absent, a string, or outside 32 bits.
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
  void SetInt(const std::string& key, int32_t value);
  /// The 64-bit integer under `key` (integers of either width); `fallback` when absent or a string.
  int64_t GetInt64(const std::string& key, int64_t fallback = 0) const;
  void SetInt64(const std::string& key, int64_t value);
  /// The string under `key`; `fallback` when absent or an integer.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetString(const std::string& key, std::string value);

  bool HasKey(const std::string& key) const;
  /// Every key, in order.
  std::vector<std::string> Keys() const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  /// Keeps the value `key` holds now in the file: later saves write it unchanged whatever is
  /// set in memory (stored data that could not be copied elsewhere must not be overwritten).
  void KeepStored(const std::string& key);

  /// Writes every value to disk atomically when something changed since the last save.
  /// Returns false when the file could not be written; the old file then remains and the
  /// changes stay pending, so the next Save (or RetryPending) tries again. A failure is logged
  /// once per cause until a save succeeds again.
  bool Save();
  /// Like Save, but the file is written on a worker thread: the caller pays only for putting
  /// the values into text, not for the disk. Writes keep their order with Save (which waits
  /// for them first), the newest text replaces one not yet begun, and a failure is taken in
  /// (logged, LastProblem, TakeNewProblem, the changes pending again) at the next call of
  /// SaveSoon, Save, TakeNewProblem or FinishWrites. Quick answers and failures found before
  /// writing are given as Save gives them.
  void SaveSoon();
  /// Waits until no write of SaveSoon is under way and takes in how the writes went.
  void FinishWrites();
  /// Saves again when an earlier save failed and changes are pending; true when nothing is
  /// left unsaved.
  bool RetryPending();
  /// Why the last save failed; None after a successful one.
  SaveProblem LastProblem() const { return problem_; }
  /// A cause of failure not handed out before (since the last successful save), once; None
  /// otherwise. The interface polls this to tell the player.
  SaveProblem TakeNewProblem();

  /// The program's store. The program opens it on the chosen data folder at start-up;
  /// until then it keeps values in memory only.
  static PrefStore& Main();

  /// Called at fixed points of every save (tests use it to die half-way through a save).
  static void SetSaveHook(SaveHook hook);

 private:
  using Value = std::variant<int64_t, std::string>;
  /// The writing thread of SaveSoon and the outcomes it has not handed back yet.
  struct Writer;
  /// How writing the file went: no problem, or its cause and a description.
  struct WriteResult {
    SaveProblem problem = SaveProblem::None;
    std::string detail;
    std::string warning;  ///< a minor trouble to log (the folder could not be flushed)
  };

  bool Load();
  /// Every value as the file's text.
  std::string Text() const;
  /// Writes `text` to `file` in `folder` atomically; touches nothing of a store (any thread).
  static WriteResult WriteText(const std::filesystem::path& file,
                               const std::filesystem::path& folder, const std::string& text);
  /// Takes in the outcomes of finished background writes (on the store's thread).
  void TakeWrites();
  /// Records how a write went: a failure as Failed does, a success clears the problems.
  bool Settle(const WriteResult& result);
  /// Renames the unreadable file aside under a new number, drops the oldest copies beyond
  /// kKeptAsideCopies and logs `reason`; makes the store read-only when it cannot. Returns false.
  bool KeepAside(const std::string& reason);
  /// Records a failed save: logs and raises it when the cause is new. Returns false.
  bool Failed(SaveProblem problem, const std::string& detail);

  std::filesystem::path folder_, file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  // Set when an unreadable file could not be moved aside: saving would destroy it.
  bool readOnly_ = false;
  // Values written as they were loaded (KeepStored).
  std::map<std::string, Value> keptStored_;
  SaveProblem problem_ = SaveProblem::None;
  // Causes already logged / handed out since the last successful save.
  std::set<SaveProblem> logged_, handedOut_;
  std::unique_ptr<Writer> writer_;
};

}  // namespace plat
