#include "platform/store/AsideFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/store/Clock.h"
#include "platform/store/Log.h"

namespace plat {
namespace fs = std::filesystem;
namespace {

// Keys are the game's own, but a name in the folder must never lead out of it.
std::string SafeName(const std::string& key) {
  std::string out;
  for (char c : key) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '.' || c == '-';
    out += plain ? c : '_';
  }
  if (out.empty() || out.front() == '.') out.insert(out.begin(), '_');
  return out;
}

std::string Stamp(DateTime t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.Year(), t.Month(), t.Day(),
                t.Hour(), t.Minute(), t.Second());
  return text;
}

// Writes `bytes` to `file` through a temporary file that is flushed before the rename, so a
// kept file is whole or absent. False with errno set on failure.
bool WriteWhole(const fs::path& file, const std::string& bytes) {
  fs::path tmp = fs::path(file).concat(".tmp");
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* data = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  while (ok && left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    else {
      data += n;
      left -= static_cast<size_t>(n);
    }
  }
  ok = ok && ::fsync(fd) == 0;
  int err = errno;
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(tmp.c_str(), file.c_str()) == 0) return true;
  err = errno ? errno : err;
  ::unlink(tmp.c_str());
  errno = err;
  return false;
}

}  // namespace

std::optional<fs::path> AsideFiles::Keep(const fs::path& folder, const std::string& key,
                                         const std::string& bytes, Limits limits) {
  std::string base = kPrefix + Stamp(Clock::Now()) + "-" + SafeName(key);
  std::error_code ec;
  fs::path file = folder / (base + kSuffix);
  for (int n = 2; fs::exists(file, ec) && n < 10'000; ++n)
    file = folder / (base + "-" + std::to_string(n) + kSuffix);
  if (!WriteWhole(file, bytes)) {
    Log::Error("Kept data: cannot write " + file.string() + ": " + std::strerror(errno));
    return std::nullopt;
  }
  if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }

  // Drop the oldest beyond the caps; the file just written always stays.
  auto kept = List(folder);
  uintmax_t total = 0;
  std::vector<uintmax_t> sizes;
  for (auto& f : kept) {
    sizes.push_back(fs::file_size(f, ec));
    if (ec) sizes.back() = 0;
    total += sizes.back();
  }
  for (size_t i = 0; i < kept.size() && kept[i] != file; ++i) {
    if (kept.size() - i <= limits.files && total <= limits.bytes) break;
    if (!fs::remove(kept[i], ec)) continue;
    total -= sizes[i];
    Log::Warning("Kept data: " + kept[i].filename().string() +
                 " removed, the oldest beyond the limit of " + std::to_string(limits.files) +
                 " files or " + std::to_string(limits.bytes) + " bytes");
  }
  return file;
}

std::optional<fs::path> AsideFiles::Keep(const fs::path& folder, const std::string& key,
                                         const std::string& bytes) {
  return Keep(folder, key, bytes, Limits{});
}

std::vector<fs::path> AsideFiles::List(const fs::path& folder) {
  struct Entry {
    fs::file_time_type time;
    fs::path path;
  };
  std::vector<Entry> entries;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(kPrefix, 0) != 0 || name.size() < std::strlen(kSuffix) ||
        name.compare(name.size() - std::strlen(kSuffix), std::string::npos, kSuffix) != 0)
      continue;
    std::error_code tec;
    if (!it->is_regular_file(tec)) continue;
    entries.push_back({it->last_write_time(tec), it->path()});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.time != b.time ? a.time < b.time : a.path < b.path;
  });
  std::vector<fs::path> out;
  for (auto& e : entries) out.push_back(e.path);
  return out;
}

}  // namespace plat
