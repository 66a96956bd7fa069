#include "publish/import/mapped_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

// The mapping being read and how to end should it fault. The handler reads
// them only: they are set before it is installed and cleared after.
std::atomic<const char*> gMappedBegin{nullptr};
std::atomic<std::size_t> gMappedSize{0};
std::string gCutMessage;
int gCutStatus = 1;
struct sigaction gPreviousBus {};

void OnBusError(int signal, siginfo_t* info, void* context) {
  const char* const begin = gMappedBegin.load();
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  const auto from = reinterpret_cast<std::uintptr_t>(begin);
  if (begin != nullptr && at >= from && at - from < gMappedSize.load()) {
    // Only calls that are safe in a signal handler.
    [[maybe_unused]] const ssize_t written =
        ::write(STDERR_FILENO, gCutMessage.data(), gCutMessage.size());
    ::_exit(gCutStatus);
  }
  // Not ours: as the handler before would have it, or the default.
  if ((gPreviousBus.sa_flags & SA_SIGINFO) != 0 && gPreviousBus.sa_sigaction != nullptr) {
    gPreviousBus.sa_sigaction(signal, info, context);
    return;
  }
  if (gPreviousBus.sa_handler != SIG_DFL && gPreviousBus.sa_handler != SIG_IGN &&
      gPreviousBus.sa_handler != nullptr) {
    gPreviousBus.sa_handler(signal);
    return;
  }
  // Ends the process once this handler returns.
  ::signal(SIGBUS, SIG_DFL);
  ::raise(SIGBUS);
}

void Guard(const char* begin, std::size_t size, const CutShortExit& onCut) {
  gCutMessage = onCut.message;
  gCutStatus = onCut.status;
  gMappedSize.store(size);
  gMappedBegin.store(begin);
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &gPreviousBus);
}

void Unguard() {
  ::sigaction(SIGBUS, &gPreviousBus, nullptr);
  gMappedBegin.store(nullptr);
  gMappedSize.store(0);
}

}  // namespace

std::optional<TableText> MapFile(int fd, std::size_t size, const CutShortExit& onCut) {
  struct stat info {};
  if (size == 0 || gMappedBegin.load() != nullptr || ::fstat(fd, &info) != 0 ||
      !S_ISREG(info.st_mode))
    return std::nullopt;
  void* const at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (at == MAP_FAILED) return std::nullopt;
  const auto* const begin = static_cast<const char*>(at);
  Guard(begin, size, onCut);
  std::shared_ptr<const char> bytes(begin, [size](const char* mapped) {
    Unguard();
    ::munmap(const_cast<char*>(mapped), size);
  });
  // A file that shrank would fault past its end; one that grew is read to it.
  char beyond = 0;
  if (::fstat(fd, &info) != 0 || static_cast<std::size_t>(info.st_size) != size ||
      ::pread(fd, &beyond, 1, static_cast<off_t>(size)) != 0)
    return std::nullopt;
  // A page the system could not bring in (a failing disk, a stick pulled
  // out) would fault where the table is cut; a read says what went wrong.
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident((size + page - 1) / page);
  if (::mincore(at, size, resident.data()) != 0 ||
      std::any_of(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) == 0; }))
    return std::nullopt;
  return TableText(std::move(bytes), size);
}
