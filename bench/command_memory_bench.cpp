// Peak memory and processor time of every output command of quorvel-publish
// on 10,000 problems of seven equal choices (5,040 right orders each),
// beside the same command on a set of no problems in the same run: the goal
// is a peak at most 10 times the file's size above that baseline. The empty
// set publishes nothing, so a set of one such problem is shown too: above
// it is what grows with the set, not what an output costs once (its
// tables, its buffers, the PDF engine and its fonts). The probe's larger
// set of 40,000 such problems is run too: what each added file byte costs
// between the two sets is what grows with a set, free of those costs. Each
// command runs as its own process, measured by wait4 (maximum resident set
// and user plus system time), as `/usr/bin/time -v` measures it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kProblems = 10'000;
constexpr int kLargeProblems = 40'000;

class ProbeFiles {
 public:
  ProbeFiles() {
    // 私は, the sentence, seven choices "a", the end "." and no start.
    const std::string problem =
        "\x8e\x84\x82\xcd\r\na a a a a a a.\r\na\r\na\r\na\r\na\r\na\r\na\r\na\r\n.\r\n\r\n";
    std::string bytes = "title\r\n";
    for (int p = 0; p < kProblems; ++p) bytes += problem;
    bytes_ = bytes.size();
    Write(equal_ = Path("equal.qvl"), bytes);
    for (int p = kProblems; p < kLargeProblems; ++p) bytes += problem;
    largeBytes_ = bytes.size();
    Write(large_ = Path("large.qvl"), bytes);
    Write(one_ = Path("one.qvl"), "title\r\n" + problem);
    Write(empty_ = Path("empty.qvl"), "title\r\n");
  }
  const std::string& Equal() const { return equal_; }
  const std::string& Empty() const { return empty_; }
  const std::string& One() const { return one_; }
  const std::string& Large() const { return large_; }
  std::string Path(const char* name) const {
    return QFile::encodeName(dir_.filePath(QString::fromLatin1(name))).toStdString();
  }
  double Megabytes() const { return static_cast<double>(bytes_) / 1e6; }
  double LargeMegabytes() const { return static_cast<double>(largeBytes_) / 1e6; }

 private:
  static void Write(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }

  QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/command_memory-XXXXXX")};
  std::string equal_;
  std::string empty_;
  std::string one_;
  std::string large_;
  std::size_t bytes_ = 0;
  std::size_t largeBytes_ = 0;
};

const ProbeFiles& Files() {
  static const ProbeFiles files;
  return files;
}

struct Usage {
  double peakMegabytes = 0;
  double cpuSeconds = 0;
};

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Runs quorvel-publish with the arguments, its output thrown away.
Usage Run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  static char program[] = QUORVEL_PUBLISH;
  argv.push_back(program);
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execv(program, argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) == 127)
    throw std::runtime_error("quorvel-publish did not run");
  return {static_cast<double>(usage.ru_maxrss) / 1024.0,
          Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
}

std::vector<std::string> Arguments(const char* command, const std::string& file) {
  if (std::string(command) == "check") return {command, file};
  return {command, "-o", Files().Path((std::string("out-") + command).c_str()), file};
}

void CommandMemory(benchmark::State& state, const char* command) {
  Usage empty, one, equal, large;
  for (auto _ : state) {
    empty = Run(Arguments(command, Files().Empty()));
    one = Run(Arguments(command, Files().One()));
    equal = Run(Arguments(command, Files().Equal()));
    large = Run(Arguments(command, Files().Large()));
  }
  const double file = Files().Megabytes();
  state.counters["file_MB"] = file;
  state.counters["empty_peak_MB"] = empty.peakMegabytes;
  state.counters["peak_MB"] = equal.peakMegabytes;
  // The goal: at most 10.
  state.counters["above_empty_per_file"] = (equal.peakMegabytes - empty.peakMegabytes) / file;
  state.counters["one_peak_MB"] = one.peakMegabytes;
  state.counters["above_one_per_file"] = (equal.peakMegabytes - one.peakMegabytes) / file;
  const double largeFile = Files().LargeMegabytes();
  state.counters["large_peak_MB"] = large.peakMegabytes;
  state.counters["large_above_empty_per_file"] =
      (large.peakMegabytes - empty.peakMegabytes) / largeFile;
  state.counters["added_per_file"] =
      (large.peakMegabytes - equal.peakMegabytes) / (largeFile - file);
  state.counters["empty_cpu_ms"] = empty.cpuSeconds * 1e3;
  state.counters["cpu_ms"] = equal.cpuSeconds * 1e3;
}

}  // namespace

BENCHMARK_CAPTURE(CommandMemory, check, "check")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommandMemory, page, "page")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommandMemory, worksheet, "worksheet")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommandMemory, qti, "qti")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CommandMemory, moodle, "moodle")->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
