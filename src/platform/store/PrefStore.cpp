/*
 * Keeps integers and strings in memory and stores them as one JSON object, replaced whole on each
 * save. Open loads the file or sets a bad one aside. Setters mark the store dirty; Save writes on
 * the calling thread, while SaveSoon hands a snapshot to a writer thread. Both use WriteText, and
 * their results pass through Settle, which keeps the current problem and decides what is logged.
 * Background results wait in the Writer until TakeWrites collects them, so the store's own fields
 * are touched just by the threads that call it.
 */
#include "platform/store/PrefStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/store/GameContext.h"
#include "platform/store/Log.h"

namespace plat {
namespace fs = std::filesystem;
namespace {

// One hook for the process. It runs on the thread doing the write, which is the writer thread
// after SaveSoon.
PrefStore::SaveHook& Hook() {
  static PrefStore::SaveHook hook;
  return hook;
}

void RunHook(PrefStore::SaveStep step) {
  if (Hook()) Hook()(step);
}

std::string ErrnoText() { return std::strerror(errno); }

// The cause of a failed file operation, from its errno.
PrefStore::SaveProblem ProblemOf(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return PrefStore::SaveProblem::NoFolder;
    case EROFS:
    case EACCES:
    case EPERM: return PrefStore::SaveProblem::ReadOnly;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return PrefStore::SaveProblem::DiskFull;
    default: return PrefStore::SaveProblem::Other;
  }
}

// Writes all of `data`, retrying short writes and interrupted calls.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The temporary file a save writes before renaming it over the real one.
fs::path TempPath(const fs::path& file) { return fs::path(file).concat(".tmp"); }

}  // namespace

/// One thread that writes the newest text it was given, in order, and keeps the outcomes.
struct PrefStore::Writer {
  // Guards next, file, folder, busy, stop and done, which the store and the writer thread share.
  std::mutex mutex;
  // The store signals wake when there is a text or a stop; the thread signals idle after each
  // write.
  std::condition_variable wake, idle;
  std::optional<std::string> next;  // the newest text, not begun yet
  fs::path file, folder;
  bool busy = false, stop = false;
  std::vector<WriteResult> done;
  // Declared last so that the mutex, conditions and flags are built before Run starts to use them.
  std::thread thread;

  Writer() : thread([this] { Run(); }) {}
  // A text still waiting is written before the thread ends, because Run leaves its loop on an
  // empty next, not on stop alone.
  ~Writer() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_all();
    thread.join();
  }
  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || next; });
      if (!next) return;  // stopping with nothing left to write
      std::string text = std::move(*next);
      next.reset();
      // Set before the lock is released; otherwise WaitIdle could see next empty and return while
      // the write is still to come.
      busy = true;
      // Copied because SaveSoon may change both paths, and give a new text, while the lock is
      // released for the slow disk work.
      fs::path f = file, d = folder;
      lock.unlock();
      WriteResult r = WriteText(f, d, text);
      lock.lock();
      done.push_back(std::move(r));
      busy = false;
      idle.notify_all();
    }
  }
  void WaitIdle() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return !busy && !next; });
  }
};

PrefStore::PrefStore() = default;

PrefStore::PrefStore(const fs::path& folder) { Open(folder); }

// Waits for writes already handed over and logs their outcome; values changed since the last save
// are not written here.
PrefStore::~PrefStore() { FinishWrites(); }

bool PrefStore::Open(const fs::path& folder) {
  FinishWrites();  // a write under way goes to the folder it was meant for
  folder_ = folder;
  file_ = folder / kFileName;
  values_.clear();
  keptStored_.clear();
  dirty_ = false;
  readOnly_ = false;
  problem_ = SaveProblem::None;
  logged_.clear();
  handedOut_.clear();
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec || !fs::is_directory(folder_, ec))
    Log::Error("Preferences: " + folder_.string() + " is not a folder and cannot be made one" +
               (ec ? ": " + ec.message() : "") + "; saves will fail until it is");
  // A temporary file left behind is a save that never finished; the real file is intact.
  fs::remove(TempPath(file_), ec);
  return Load();
}

bool PrefStore::Load() {
  std::error_code ec;
  // A missing file leaves ec clear and counts as success; an error while looking for it returns
  // false with nothing loaded.
  if (!fs::exists(file_, ec)) return !ec;  // first run: nothing stored yet
  if (!fs::is_regular_file(file_, ec)) return KeepAside("it is not a file");
  std::ifstream in(file_, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) return KeepAside("it cannot be read");

  const auto doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  // An empty file ends here too, since empty text is not JSON.
  if (doc.is_discarded()) return KeepAside("it is not valid JSON");
  if (!doc.is_object()) return KeepAside("it is not a JSON object");
  // Filled apart from values_, so one bad entry halfway leaves the store empty and not partly
  // loaded.
  std::map<std::string, Value> loaded;
  for (auto& [key, v] : doc.items()) {
    // An unsigned number above the int64 range would turn negative when converted:
    // 9,223,372,036,854,775,808 is one too many and sends the file aside. Fractions, booleans,
    // null and nested values are refused as well.
    if (v.is_number_integer() && !(v.is_number_unsigned() &&
                                   v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())))
      loaded.emplace(key, v.get<int64_t>());
    else if (v.is_string())
      loaded.emplace(key, v.get<std::string>());
    else
      return KeepAside("the value of \"" + key + "\" is neither an integer nor a string");
  }
  values_ = std::move(loaded);
  return true;
}

bool PrefStore::KeepAside(const std::string& reason) {
  // Copies are numbered in the order they were made (prefs.json.bad, prefs.json.bad-2, ...):
  // the new one takes the number after the highest, an earlier copy is never replaced, and
  // only the newest kKeptAsideCopies stay.
  const std::string base = file_.filename().string() + ".bad";
  // Number of a kept copy from its file name, or 0 for other files: ".bad" is 1, ".bad-7" is 7,
  // and ".bad-1" is 0 because the first copy has no suffix. At most eight digits are accepted,
  // which keeps n within int.
  auto number = [&](const std::string& name) -> int {
    if (name == base) return 1;
    if (name.rfind(base + "-", 0) != 0 || name.size() == base.size() + 1 ||
        name.size() > base.size() + 9)
      return 0;
    int n = 0;
    for (char c : name.substr(base.size() + 1)) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    return n >= 2 ? n : 0;
  };
  auto pathOf = [&](int n) {
    return fs::path(file_).concat(n == 1 ? ".bad" : ".bad-" + std::to_string(n));
  };
  std::error_code ec;
  std::vector<int> kept;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
    if (int n = number(it->path().filename().string())) kept.push_back(n);
  // Gaps are not filled: with copies 1 and 3 present the new one becomes 4, so a higher number
  // means a newer copy.
  int next = kept.empty() ? 1 : *std::max_element(kept.begin(), kept.end()) + 1;
  ec.clear();
  for (; next < 100'000'000; ++next) {
    fs::path aside = pathOf(next);
    // A name that is taken, or whose state cannot be told, is passed over, since rename would
    // silently replace an existing file.
    if (fs::exists(aside, ec) || ec) continue;
    fs::rename(file_, aside, ec);
    if (ec) break;
    Log::Error("Preferences: " + file_.string() + " was not used because " + reason +
               "; it is kept as " + aside.string() + " and the preferences start empty");
    // The numbers from next - kKeptAsideCopies + 1 up to next survive; a failure to remove an
    // older copy is ignored.
    for (int n : kept)
      if (n <= next - kKeptAsideCopies) fs::remove(pathOf(n), ec);
    return false;
  }
  // Save refuses to write while this is set, and the next Open clears it.
  readOnly_ = true;
  Log::Error("Preferences: " + file_.string() + " was not used because " + reason +
             " and it could not be moved aside" + (ec ? " (" + ec.message() + ")" : "") +
             "; preferences will not be saved so that it is not overwritten");
  return false;
}

int32_t PrefStore::GetInt(const std::string& key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<int64_t>(&it->second);
  // A stored 3,000,000,000 does not fit, so the fallback is returned instead of a wrapped number;
  // GetInt64 still gives the full value.
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
    return fallback;
  return static_cast<int32_t>(*v);
}

void PrefStore::SetInt(const std::string& key, int32_t value) { SetInt64(key, value); }

int64_t PrefStore::GetInt64(const std::string& key, int64_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<int64_t>(&it->second);
  return v ? *v : fallback;
}

void PrefStore::SetInt64(const std::string& key, int64_t value) {
  // Replaces whatever the key held, a string included, and marks the store dirty even if the value
  // is the same.
  values_[key] = value;
  dirty_ = true;
}

std::string PrefStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void PrefStore::SetString(const std::string& key, std::string value) {
  values_[key] = std::move(value);
  dirty_ = true;
}

bool PrefStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

std::vector<std::string> PrefStore::Keys() const {
  std::vector<std::string> keys;
  for (auto& [key, v] : values_) keys.push_back(key);
  return keys;
}

// Pins the key's present value for the file. If it is 5 now and SetInt makes it 8, GetInt returns
// 8 while Text still writes 5; deleting the key does not take it out of the file either. A key
// with no value is not pinned.
void PrefStore::KeepStored(const std::string& key) {
  auto it = values_.find(key);
  if (it != values_.end()) keptStored_.insert_or_assign(key, it->second);
}

void PrefStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = true;
}

void PrefStore::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

void PrefStore::Detach() {
  (void)writer_.release();  // see the header: neither joined nor freed in a copy of the process
  // With no file path Save reports success without writing, so the copy cannot touch the real
  // preferences.
  file_.clear();
  folder_.clear();
  dirty_ = false;
  problem_ = SaveProblem::None;
}

bool PrefStore::Save() {
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  if (readOnly_)
    return Failed(SaveProblem::Other, "it holds data that could not be read nor moved aside");
  // Writes begun by SaveSoon come first; this one then holds every value as it is now.
  FinishWrites();
  // Tested after the wait, because a failed background write has just set dirty_ again and its
  // values must be written now.
  if (!dirty_) return true;
  // The folder may have come back (a drive mounted, a file in its place removed).
  std::error_code ec;
  if (!fs::is_directory(folder_, ec)) {
    fs::create_directories(folder_, ec);
    if (!fs::is_directory(folder_, ec))
      return Failed(SaveProblem::NoFolder, folder_.string() + " is missing or not a folder");
  }
  // On failure dirty_ stays true, which lets a later Save or RetryPending try the same values
  // again.
  if (!Settle(WriteText(file_, folder_, Text()))) return false;
  dirty_ = false;
  return true;
}

void PrefStore::SaveSoon() {
  // Comes first so that an earlier background failure marks the store dirty and its values are
  // included in this save.
  TakeWrites();
  if (!file_.empty() && !readOnly_ && !dirty_) return;
  std::error_code ec;
  // These cases need no writer thread: Save handles the store without a file, reports the
  // unreadable one, and tries to make the folder again.
  if (file_.empty() || readOnly_ || !fs::is_directory(folder_, ec)) {
    Save();
    return;
  }
  // The snapshot is made on the calling thread, so later setters cannot change values while the
  // writer uses them.
  std::string text = Text();
  // Cleared before the outcome is known; TakeWrites sets it again if the write fails.
  dirty_ = false;
  if (!writer_) writer_ = std::make_unique<Writer>();
  {
    std::lock_guard lock(writer_->mutex);
    // Overwrites a text the writer has not begun. Nothing is lost, as each text holds the complete
    // set of values.
    writer_->next = std::move(text);
    writer_->file = file_;
    writer_->folder = folder_;
  }
  writer_->wake.notify_all();
}

void PrefStore::FinishWrites() {
  if (!writer_) return;
  writer_->WaitIdle();
  TakeWrites();
}

void PrefStore::TakeWrites() {
  if (!writer_) return;
  std::vector<WriteResult> done;
  {
    std::lock_guard lock(writer_->mutex);
    // Taken out under the lock but settled after it, so logging does not hold up the writer
    // thread.
    done.swap(writer_->done);
  }
  for (const WriteResult& r : done)
    if (!Settle(r)) dirty_ = true;  // the values that write held are not on disk
}

// Turns one write's outcome into the store's state. A warning alone still counts as saved; a
// success clears the current problem and both sets, so the same problem is logged and handed out
// afresh if it returns.
bool PrefStore::Settle(const WriteResult& r) {
  if (!r.warning.empty()) Log::Warning(r.warning);
  if (r.problem != SaveProblem::None) return Failed(r.problem, r.detail);
  if (problem_ != SaveProblem::None)
    Log::Info("Preferences: saved to " + file_.string() + " again; progress is kept");
  problem_ = SaveProblem::None;
  logged_.clear();
  handedOut_.clear();
  return true;
}

std::string PrefStore::Text() const {
  nlohmann::json doc = nlohmann::json::object();
  auto put = [&doc](const std::string& key, const Value& v) {
    std::visit([&](auto& x) { doc[key] = x; }, v);
  };
  for (auto& [key, v] : values_)
    if (!keptStored_.count(key)) put(key, v);
  // Pinned values come from their own map, so they are written even if the key is gone from
  // values_.
  for (auto& [key, v] : keptStored_) put(key, v);
  std::string text;
  try {
    // The JSON library throws on invalid UTF-8 in this default mode; the second dump replaces the
    // bad bytes, so one broken string does not block the whole save.
    text = doc.dump(1);
  } catch (const nlohmann::json::exception&) {
    Log::Warning("Preferences: a key or string is not valid UTF-8; bad bytes are saved as U+FFFD");
    text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  text += '\n';
  return text;
}

bool PrefStore::RetryPending() {
  if (!dirty_ && problem_ == SaveProblem::None) return true;
  if (problem_ == SaveProblem::None) return false;  // not saved yet, but nothing failed
  // Save returns early on a store that is not dirty, which would leave the recorded problem
  // standing.
  dirty_ = true;
  return Save();
}

PrefStore::SaveProblem PrefStore::TakeNewProblem() {
  TakeWrites();
  // The insert fails for a kind already handed out, so a caller polling this gets each kind once
  // until a save succeeds.
  if (problem_ == SaveProblem::None || !handedOut_.insert(problem_).second)
    return SaveProblem::None;
  return problem_;
}

// Records the problem and logs it once per kind until a success clears logged_, so repeated
// retries do not flood the log. Returns false for callers to pass on.
bool PrefStore::Failed(SaveProblem problem, const std::string& detail) {
  problem_ = problem;
  if (logged_.insert(problem).second)
    Log::Error("Preferences: cannot save " + file_.string() + ": " + detail +
               "; progress will not be kept until this is mended (saving is retried)");
  return false;
}

// Writes to a temporary file, flushes it, then renames it over the real one, so an interruption
// leaves the old or the new text whole. It uses its arguments and not the store's fields, because
// the writer thread calls it without the store's lock-free state.
PrefStore::WriteResult PrefStore::WriteText(const fs::path& file, const fs::path& folder,
                                            const std::string& text) {
  const fs::path tmp = TempPath(file);
  auto fail = [&](const std::string& what) {
    int err = errno;
    WriteResult r{ProblemOf(err), what + ": " + ErrnoText(), ""};
    ::unlink(tmp.c_str());
    return r;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + tmp.string());
  // Written in two halves so that the hook can act while the temporary file is incomplete.
  const size_t half = text.size() / 2;
  bool ok = WriteAll(fd, text.data(), half);
  if (ok) RunHook(SaveStep::HalfWritten);
  ok = ok && WriteAll(fd, text.data() + half, text.size() - half);
  // The data must be on disk before the rename makes it the real file.
  ok = ok && ::fsync(fd) == 0;
  if (!ok) {
    // Closing may overwrite errno, and fail needs the cause of the write or flush error.
    int err = errno;
    ::close(fd);
    errno = err;
    return fail("writing " + tmp.string());
  }
  // Some file systems report a write error just at close, so this is checked before the rename.
  if (::close(fd) != 0) return fail("closing " + tmp.string());
  RunHook(SaveStep::TempWritten);
  if (::rename(tmp.c_str(), file.c_str()) != 0) return fail("renaming " + tmp.string());
  RunHook(SaveStep::Renamed);
  // Make the rename itself durable.
  WriteResult done;
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    // The new file is already in place, so a failed flush is a warning and not a failed save.
    if (::fsync(dir) != 0) done.warning = "Preferences: cannot flush folder " + folder.string();
    ::close(dir);
  }
  return done;
}

// Each game context has its own store, made on first use without a folder; until Open is called,
// Save keeps nothing on disk.
PrefStore& PrefStore::Main() { return GameContext::Current().Get<PrefStore>(); }

void PrefStore::SetSaveHook(SaveHook hook) { Hook() = std::move(hook); }

}  // namespace plat
