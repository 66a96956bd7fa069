// Cuts arbitrary bytes into problem file lines, checks them against the
// cutting rule taken byte by byte, then writes the lines to a file and reads
// them back: the same lines, and the file holds each line and CR LF. The
// lines read are then checked as a set, as the companion does.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "platform/string_list.h"
#include "problems/problem_file.h"
#include "problems/problem_lines.h"
#include "publish/problem_set.h"
#include "publish/set_check.h"

namespace {

// The rule by hand: a line runs to the next CR, LF or NUL; a CR takes an LF
// after it along; a NUL ends the text; a final line end adds no line.
std::vector<std::string> CutByHand(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] != '\0') {
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != '\0') ++end;
    lines.emplace_back(text.substr(pos, end - pos));
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  return lines;
}

std::vector<std::string> LinesOf(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.emplace_back(list.View(i));
  return lines;
}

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
  }
  ~ScratchFolder() {
    ::unlink(file_.c_str());
    ::rmdir(folder_.c_str());
  }
  const std::string& File() const { return file_; }

 private:
  std::string folder_;
  std::string file_;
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
      rebuild = rebuild || finding.rule == rule::Rebuild;
    }
    FUZZ_CHECK(rebuild == checked.HasError());
    for (ChoiceOrder order : checked.answer.orders) {
      std::sort(order.begin(), order.end());
      FUZZ_CHECK(order == checked.answer.filled);
    }
  }
  FUZZ_CHECK(grouped == check.findings.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ScratchFolder scratch;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  TStringList list;
  CutProblemLines(list, text.data(), text.size());
  const std::vector<std::string> expected = CutByHand(text);
  FUZZ_CHECK(LinesOf(list) == expected);

  WriteProblemFile(list, scratch.File());
  std::string joined;
  for (const std::string& line : expected) joined += line + "\r\n";
  FUZZ_CHECK(FileBytes(scratch.File()) == joined);

  TStringList back;
  back.Add("stale");
  ReadProblemFile(back, scratch.File());
  FUZZ_CHECK(LinesOf(back) == expected);

  CheckAsSet(std::move(back));
  return 0;
}
