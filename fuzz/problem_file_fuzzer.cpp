// Cuts arbitrary bytes into problem file lines, checks them against the
// tests' byte-by-byte model of the cutting rule, then writes the lines to a
// file and reads them back: the same lines, and the file holds each line
// and CR LF. The lines read are then checked as a set, as the companion does,
// and the companion's own reading of the input's bytes gives the same set.

#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <QByteArrayList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "platform/string_list.h"
#include "problems/problem_file.h"
#include "problems/problem_lines.h"
#include "publish/check/set_check.h"
#include "publish/set/problem_set.h"
#include "support/file_test_support.h"
#include "support/format_model.h"

namespace {

std::string FileBytes(const std::string& path) {
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  FUZZ_CHECK(file != nullptr);
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  std::fclose(file);
  return bytes;
}

// One folder for the whole run, in memory where the system has one; removed
// at exit.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr ? base : "/tmp") + "/problem_file_fuzz.XXXXXX";
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    folder_ = pattern;
    file_ = folder_ + "/set.qvl";
    raw_ = folder_ + "/raw.qvl";
  }
  ~ScratchFolder() {
    ::unlink(raw_.c_str());
    ::unlink(file_.c_str());
    ::rmdir(folder_.c_str());
  }
  const std::string& File() const { return file_; }
  const std::string& RawFile() const { return raw_; }

 private:
  std::string folder_;
  std::string file_;
  std::string raw_;
};

// The set check over any lines: every answer order is an arrangement of the
// problem's filled choices, and a problem has an error exactly when no
// order rebuilds its sentence.
void CheckAsSet(TStringList lines) {
  const ProblemSet set = ProblemSetFromLines(std::move(lines));
  const SetCheck check = CheckSet(set);
  FUZZ_CHECK(check.problems.size() == set.problems.size());
  std::size_t grouped = 0;
  for (const Finding& finding : check.findings) grouped += finding.problem == 0 ? 1 : 0;
  for (std::size_t i = 0; i < check.problems.size(); ++i) {
    const CheckedProblem& checked = check.problems[i];
    FUZZ_CHECK(checked.firstFinding == grouped);
    grouped += checked.findingCount;
    bool rebuild = false;
    for (const Finding& finding : check.FindingsOf(i)) {
      FUZZ_CHECK(finding.problem == checked.problem->number);
      FUZZ_CHECK(!finding.message.isEmpty());
      rebuild = rebuild || finding.rule == rule::Rebuild || finding.rule == rule::BlankChoice;
    }
    FUZZ_CHECK(rebuild == checked.HasError());
    FUZZ_CHECK(checked.answer.orders.size() <= checked.answer.orderCount);
    FUZZ_CHECK(checked.answer.orders.size() <= ListedOrders);
    // Each order places every filled choice once, but those a
    // one-extra-word problem leaves out.
    for (const ChoiceOrder& order : checked.answer.orders) {
      FUZZ_CHECK(order.size() + static_cast<std::size_t>(checked.answer.leaveOut) ==
                 checked.answer.filled.size());
      std::uint32_t placed = 0;
      for (std::int32_t slot : order) {
        FUZZ_CHECK(std::find(checked.answer.filled.begin(), checked.answer.filled.end(), slot) !=
                   checked.answer.filled.end());
        FUZZ_CHECK((placed >> slot & 1U) == 0);
        placed |= 1U << slot;
      }
    }
  }
  FUZZ_CHECK(grouped == check.findings.size());
}

// The companion reads a file's bytes into problems without a line table:
// the same set as one built over the editor's lines of those bytes.
void ReadsAsLines(std::string_view text, const TStringList& lines, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(file != nullptr);
  FUZZ_CHECK(std::fwrite(text.data(), 1, text.size(), file) == text.size());
  std::fclose(file);
  const ProblemSet read = LoadProblemSet(path);
  TStringList copy;
  for (int i = 0; i < lines.Count(); ++i) copy.Add(lines.View(i));
  const ProblemSet expected = ProblemSetFromLines(std::move(copy));
  FUZZ_CHECK(read.lineCount == expected.lineCount && read.title == expected.title);
  FUZZ_CHECK(read.strayLines == expected.strayLines);
  FUZZ_CHECK(read.problems.size() == expected.problems.size());
  for (std::size_t i = 0; i < read.problems.size(); ++i) {
    const Problem& a = read.problems[i];
    const Problem& b = expected.problems[i];
    FUZZ_CHECK(a.number == b.number && a.fields() == b.fields());
  }
  FUZZ_CHECK((read.nulLine != 0) == (text.find('\0') != std::string_view::npos));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ScratchFolder scratch;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // A copy of exactly the input's size, which the list takes over.
  auto copy = std::make_unique<char[]>(size);
  if (size > 0) std::memcpy(copy.get(), data, size);
  TStringList list;
  list.AdoptText(std::move(copy), size, [](std::string_view all, TStringList::TextLines& lines) {
    CutProblemLines(all, lines);
  });
  const QByteArrayList expected =
      formatmodel::CutByHand(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  FUZZ_CHECK(filetest::LinesOf(list) == expected);
  ReadsAsLines(text, list, scratch.RawFile());

  WriteProblemFile(list, scratch.File());
  QByteArray joined;
  for (const QByteArray& line : expected) joined += line + "\r\n";
  FUZZ_CHECK(FileBytes(scratch.File()) == joined.toStdString());

  TStringList back;
  back.Add("stale");
  ReadProblemFile(back, scratch.File());
  FUZZ_CHECK(filetest::LinesOf(back) == expected);

  CheckAsSet(std::move(back));
  return 0;
}
