// A table mapped for an import that another program cuts short while it is
// read: the process ends with its own message and status, not a crash; a
// bus error anywhere else is not taken for that.
#include "publish/import/mapped_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>
#include <string>

namespace {

constexpr int kCutStatus = 7;

std::string MakeFile(const QTemporaryDir& dir, std::size_t size, const char* name = "table.csv") {
  const std::string path = QFile::encodeName(dir.filePath(name)).toStdString();
  const std::string bytes(size, 'a');
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path;
}

struct Ended {
  int status = -1;  // the exit status, or -1 when a signal ended it
  int signal = 0;
  std::string error;
};

// Runs `work` in a child process and says how it ended.
template <typename Work>
Ended InChild(const Work& work) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::close(pipeEnds[0]);
    work();
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  Ended ended;
  char buffer[256];
  ssize_t got = 0;
  while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
    ended.error.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  return ended;
}

}  // namespace

class MappedFileTest : public QObject {
  Q_OBJECT

 private slots:
  void mapsTheFileOneAtATime() {
    QTemporaryDir dir;
    const std::string path = MakeFile(dir, 10'000);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    {
      const std::optional<TableText> mapped = MapFile(fd, 10'000, {"cut\n", kCutStatus});
      QVERIFY(mapped.has_value());
      QCOMPARE(mapped->View(), std::string_view(std::string(10'000, 'a')));
      // A second mapping while the first lives is refused: the file is read.
      QVERIFY(!MapFile(fd, 10'000, {"cut\n", kCutStatus}).has_value());
    }
    // A size that is not the file's any more.
    QVERIFY(!MapFile(fd, 20'000, {"cut\n", kCutStatus}).has_value());
    QVERIFY(MapFile(fd, 10'000, {"cut\n", kCutStatus}).has_value());
    ::close(fd);
  }

  void cutShortEndsAsTold() {
    QTemporaryDir dir;
    constexpr std::size_t size = 1 << 20;
    const std::string path = MakeFile(dir, size);
    const Ended ended = InChild([&] {
      ::signal(SIGBUS, SIG_DFL);
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      const std::optional<TableText> mapped =
          MapFile(fd, size, {"table.csv: cut short\n", kCutStatus});
      if (!mapped) ::_exit(99);
      if (::truncate(path.c_str(), 0) != 0) ::_exit(98);
      volatile char last = mapped->View()[size - 1];
      static_cast<void>(last);
      ::_exit(97);  // the read did not fault
    });
    QCOMPARE(ended.status, kCutStatus);
    QCOMPARE(ended.error, std::string("table.csv: cut short\n"));
  }

  void otherBusErrorsAreNotTaken() {
    QTemporaryDir dir;
    const std::string table = MakeFile(dir, 4096);
    const std::string other = MakeFile(dir, 1 << 16, "other.csv");
    const Ended ended = InChild([&] {
      ::signal(SIGBUS, SIG_DFL);  // as a program starts, without the test's own handler
      const int fd = ::open(table.c_str(), O_RDONLY | O_CLOEXEC);
      const std::optional<TableText> mapped = MapFile(fd, 4096, {"cut short\n", kCutStatus});
      if (!mapped) ::_exit(99);
      // Another mapping, of another file cut short, faults outside the table's.
      const int otherFd = ::open(other.c_str(), O_RDONLY | O_CLOEXEC);
      void* const at = ::mmap(nullptr, 1 << 16, PROT_READ, MAP_PRIVATE, otherFd, 0);
      if (at == MAP_FAILED || ::truncate(other.c_str(), 0) != 0) ::_exit(98);
      volatile char last = static_cast<const char*>(at)[(1 << 16) - 1];
      static_cast<void>(last);
      ::_exit(97);
    });
    QCOMPARE(ended.signal, SIGBUS);
    QVERIFY(ended.error.find("cut short") == std::string::npos);
  }
};

QTEST_GUILESS_MAIN(MappedFileTest)
#include "mapped_file_test.moc"
