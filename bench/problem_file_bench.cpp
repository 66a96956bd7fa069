// Reading and writing a large problem file against plain baselines that do
// the same file work with the least code: one read with a view per line,
// and one write with fsync, rename and fsync of the folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_path.h"
#include "platform/string_list.h"
#include "problems/problem_file.h"

namespace {

// Each problem below takes eleven lines, so the sample file holds 1 + 11 * 100,000 = 1,100,001
// lines.
constexpr int kProblems = 100'000;

// The words are turned into CP932 bytes once, on first call, so the conversion never falls inside
// a timed loop.
const std::vector<AnsiString>& JapaneseWords() {
  static const std::vector<AnsiString> words = [] {
    std::vector<AnsiString> result;
    for (const char16_t* word :
         {u"私は", u"毎朝", u"学校へ", u"電車で", u"行きます", u"友達と", u"図書館で", u"本を",
          u"読みました", u"昨日", u"とても", u"楽しい", u"一日でした", u"彼女は", u"英語を",
          u"勉強しています", u"。", u"、"})
      result.push_back(cp932::FromUnicode(word));
    return result;
  }();
  return words;
}

const std::vector<AnsiString>& EnglishWords() {
  static const std::vector<AnsiString> words{
      "I",       "go",        "to",      "school", "by",      "train",   "every", "morning",
      "with",    "my",        "friends", "read",   "a",       "book",    "in",    "the",
      "library", "yesterday", "very",    "happy",  "studies", "English", "she",   "weekend"};
  return words;
}

// Draws count words with repeats allowed, picking each by random() % words.size(), and puts the
// separator only between them: a count of 3 with " " gives two spaces and no trailing one.
AnsiString Phrase(std::mt19937& random, const std::vector<AnsiString>& words, int count,
                  const char* separator) {
  AnsiString text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += separator;
    text += words[random() % words.size()];
  }
  return text;
}

// A problem file of 1 + 11 * kProblems lines, about 50 MB, written once.
struct SampleFile {
  QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/problem_file_bench-XXXXXX")};
  AnsiString path;
  AnsiString outPath;
  AnsiString bytes;

  SampleFile() {
    // A fixed seed gives the same bytes, and so the same file size and line lengths, on every run,
    // which keeps the results of separate runs comparable.
    std::mt19937 random(2024);
    bytes = cp932::FromUnicode(u"英語並べ替え問題集 第1巻") + "\r\n";
    for (int p = 0; p < kProblems; ++p) {
      // One problem: a Japanese line of 20 to 31 words with no spaces, an English sentence of 14
      // to 21 words with a full stop, seven lines of 3 to 7 words, then two three-word lines, the
      // first with a full stop. Every line ends in CRLF.
      bytes += Phrase(random, JapaneseWords(), 20 + static_cast<int>(random() % 12), "") + "\r\n";
      const AnsiString english =
          Phrase(random, EnglishWords(), 14 + static_cast<int>(random() % 8), " ");
      bytes += english + ".\r\n";
      for (int c = 0; c < 7; ++c)
        bytes += Phrase(random, EnglishWords(), 3 + static_cast<int>(random() % 5), " ") + "\r\n";
      bytes += Phrase(random, EnglishWords(), 3, " ") + ".\r\n";
      bytes += Phrase(random, EnglishWords(), 3, " ") + "\r\n";
    }
    path = PathFromQString(dir.filePath(QStringLiteral("sample.qvl")));
    outPath = PathFromQString(dir.filePath(QStringLiteral("out.qvl")));
    // The bytes stay in memory after the write: the size counters use their length and the
    // baseline write writes them out again.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
};

// The file is made on the first call, which each benchmark makes before its timed loop, so making
// it is never timed.
const SampleFile& Sample() {
  static const SampleFile sample;
  return sample;
}

// The second field of /proc/self/statm is the count of resident pages, turned into bytes by the
// page size. If the file cannot be opened or read, the result is 0, and the difference taken by
// the caller is then 0 as well.
double ResidentBytes() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// One read into one buffer, then a view per line found with memchr.
struct BaselineSet {
  std::unique_ptr<char[]> buffer;
  std::vector<std::string_view> lines;
};

// One fstat for the size and one read of the whole file into one buffer; the views point into that
// buffer and stay valid only while the set owns it.
BaselineSet ReadBaseline(const AnsiString& path) {
  BaselineSet set;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  ::fstat(fd, &info);
  const auto size = static_cast<std::size_t>(info.st_size);
  set.buffer = std::make_unique_for_overwrite<char[]>(size);
  if (::read(fd, set.buffer.get(), size) != static_cast<ssize_t>(size)) std::abort();
  ::close(fd);
  const char* pos = set.buffer.get();
  const char* const end = pos + size;
  // Lines split at LF with a trailing CR dropped: "a\r\nb" gives "a" and "b". A last line with no
  // LF still gets its view, but a file ending in LF gets no empty view after it.
  while (pos < end) {
    const char* lf =
        static_cast<const char*>(std::memchr(pos, '\n', static_cast<std::size_t>(end - pos)));
    const char* stop = lf != nullptr ? lf : end;
    // The stop > pos test keeps stop[-1] from reading the byte before an empty line.
    const char* lineEnd = stop > pos && stop[-1] == '\r' ? stop - 1 : stop;
    set.lines.emplace_back(pos, static_cast<std::size_t>(lineEnd - pos));
    pos = lf != nullptr ? lf + 1 : end;
  }
  return set;
}

// resident_per_file is the memory one load keeps per byte of file: 1.0 means the set takes as much
// memory as the file on disk. Only the last iteration's figure is reported.
void SetSizeCounters(benchmark::State& state, double resident) {
  const auto fileBytes = static_cast<double>(Sample().bytes.size());
  state.counters["file_MB"] = fileBytes / 1e6;
  state.counters["resident_MB"] = resident / 1e6;
  state.counters["resident_per_file"] = resident / fileBytes;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fileBytes));
}

void BM_ReadProblemFile(benchmark::State& state) {
  const SampleFile& sample = Sample();
  double resident = 0;
  int lines = 0;
  for (auto _ : state) {
    TStringList list;
    // The list is made anew each iteration and freed at its end, so each difference measures one
    // load on its own.
    const double before = ResidentBytes();
    ReadProblemFile(list, sample.path);
    resident = ResidentBytes() - before;
    lines = list.Count();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = lines;
  SetSizeCounters(state, resident);
}

void BM_ReadBaseline(benchmark::State& state) {
  const SampleFile& sample = Sample();
  double resident = 0;
  std::size_t lines = 0;
  for (auto _ : state) {
    const double before = ResidentBytes();
    BaselineSet set = ReadBaseline(sample.path);
    resident = ResidentBytes() - before;
    lines = set.lines.size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
  SetSizeCounters(state, resident);
}

void BM_WriteProblemFile(benchmark::State& state) {
  const SampleFile& sample = Sample();
  TStringList list;
  // The list is read once, before the loop; each iteration writes the same list over the same
  // output file.
  ReadProblemFile(list, sample.path);
  for (auto _ : state) WriteProblemFile(list, sample.outPath);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(sample.bytes.size()));
}

// A file with a second name is written in place, after a flushed copy of
// its old text beside it: about twice the disk work of a new file.
void BM_WriteProblemFileInPlace(benchmark::State& state) {
  const SampleFile& sample = Sample();
  TStringList list;
  ReadProblemFile(list, sample.path);
  const AnsiString path = sample.outPath + ".linked";
  WriteProblemFile(list, path);
  const AnsiString second = path + ".second";
  ::unlink(second.c_str());
  if (::link(path.c_str(), second.c_str()) != 0) std::abort();
  for (auto _ : state) WriteProblemFile(list, path);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(sample.bytes.size()));
}

// The same bytes, as durable: write them to a new file, fsync, rename,
// fsync the folder.
void BM_WriteBaseline(benchmark::State& state) {
  const SampleFile& sample = Sample();
  const AnsiString temp = sample.outPath + ".tmp";
  // The folder is the output path up to its last slash; it is synced after the rename so that the
  // new name itself reaches the disk.
  const AnsiString folder = sample.outPath.substr(0, sample.outPath.rfind('/'));
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (::write(fd, sample.bytes.data(), sample.bytes.size()) !=
        static_cast<ssize_t>(sample.bytes.size()))
      std::abort();
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), sample.outPath.c_str());
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(folderFd);
    ::close(folderFd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(sample.bytes.size()));
}

}  // namespace

// Benchmarks run in the order they are listed here. The writes use real time, since the time they
// spend waiting on fsync shows in wall time and not in processor time.
BENCHMARK(BM_ReadBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadProblemFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriteBaseline)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_WriteProblemFile)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_WriteProblemFileInPlace)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

int main(int argc, char** argv) {
  // A fixed threshold keeps large blocks in their own mappings, handed back
  // on free, so the resident figures of one load are not blurred by what
  // earlier loads left in the heap.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  benchmark::Initialize(&argc, argv);
  // Arguments left over after benchmark::Initialize are reported, and the program exits with 1
  // instead of running.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
