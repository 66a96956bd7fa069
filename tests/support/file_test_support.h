#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QByteArray>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ansi_string.h"
#include "platform/exceptions.h"
#include "platform/file_path.h"
#include "platform/string_list.h"

// Small helpers shared by the file tests.
namespace filetest {

inline AnsiString PathOf(const QString& path) { return PathFromQString(path); }

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    qFatal("cannot write test file");
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
  return file.readAll();
}

inline QByteArrayList LinesOf(const TStringList& list) {
  QByteArrayList lines;
  for (int i = 0; i < list.Count(); ++i) {
    const std::string_view line = list.View(i);
    lines.append(QByteArray(line.data(), static_cast<qsizetype>(line.size())));
  }
  return lines;
}

inline void Fill(TStringList& list, const QByteArrayList& lines) {
  std::vector<AnsiString> texts;
  texts.reserve(static_cast<std::size_t>(lines.size()));
  for (const QByteArray& line : lines) texts.push_back(line.toStdString());
  list.Clear();
  list.InsertRange(0, texts);
}

inline QByteArray Joined(const QByteArrayList& lines) {
  QByteArray bytes;
  for (const QByteArray& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Everything in a folder, hidden files included: shows stray temporary files.
inline QStringList Entries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

// The message of the exception of type E that f raises, or nothing.
template <typename E, typename F>
std::optional<QString> MessageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  }
  return std::nullopt;
}

// Lowers the file size limit while it lives, so the kernel cuts writes
// short: write() then returns a short count and no error.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) : oldHandler_(::signal(SIGXFSZ, SIG_IGN)) {
    ok_ = ::getrlimit(RLIMIT_FSIZE, &saved_) == 0;
    rlimit small = saved_;
    small.rlim_cur = bytes;
    ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~ScopedFileSizeLimit() {
    if (ok_) ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;
  bool Ok() const { return ok_; }

 private:
  rlimit saved_{};
  sighandler_t oldHandler_;
  bool ok_ = false;
};

// The user and group id of "nobody", which the tests take to be
// unprivileged.
constexpr uid_t kNobody = 65534;

// Runs f with the effective user id of an unprivileged user, so that file
// permissions apply even when the tests run as root: the kernel checks
// them, and a chown, against the effective ids. False when the id cannot
// be taken.
template <typename F>
bool AsUnprivileged(F&& f) {
  if (::geteuid() != 0) {
    f();
    return true;
  }
  if (::setegid(kNobody) != 0) return false;
  if (::seteuid(kNobody) != 0) {
    (void)::setegid(0);
    return false;
  }
  try {
    f();
  } catch (...) {
    (void)::seteuid(0);
    (void)::setegid(0);
    throw;
  }
  return ::seteuid(0) == 0 && ::setegid(0) == 0;
}

// Bounds a test that opens a FIFO: should the code under test wait in
// open() for a writer, a writer comes after `patience` and lets it go on,
// so the test fails instead of hanging.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(const QString& fifo,
                        std::chrono::seconds patience = std::chrono::seconds(20))
      : thread_([this, path = QFile::encodeName(fifo), patience] {
          std::unique_lock lock(mutex_);
          if (done_.wait_for(lock, patience, [this] { return finished_; })) return;
          fired_ = true;
          const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (fd >= 0) ::close(fd);
        }) {}
  ~FifoWatchdog() {
    {
      const std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    thread_.join();
  }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

  // Whether the call under test had to be let go.
  bool Fired() {
    const std::lock_guard lock(mutex_);
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  bool fired_ = false;
  std::thread thread_;
};

}  // namespace filetest
