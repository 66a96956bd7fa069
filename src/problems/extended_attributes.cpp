#include "problems/extended_attributes.h"

#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string_view>

namespace {

// Asks a listxattr or getxattr style call for its size and then its bytes,
// again while it grows meanwhile (ERANGE). False with errno on failure.
bool FetchSized(const std::function<ssize_t(char*, std::size_t)>& fetch, std::string& out) {
  for (;;) {
    const ssize_t size = fetch(nullptr, 0);
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size));
    const ssize_t got = fetch(out.data(), out.size());
    if (got >= 0) {
      out.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

// The names of a NUL-separated name list.
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = std::min(list.find('\0', start), list.size());
    if (end > start) names.emplace_back(list, start, end - start);
    start = end + 1;
  }
  return names;
}

bool Unsupported(int error) { return error == ENOTSUP || error == ENOSYS; }

}  // namespace

bool ExtendedAttributes::Read(const char* path) {
  entries_.clear();
  std::string list;
  if (!FetchSized([path](char* data, std::size_t size) { return ::llistxattr(path, data, size); },
                  list))
    return Unsupported(errno);
  for (const std::string& name : SplitNames(list)) {
    std::string value;
    if (FetchSized([&](char* data,
                       std::size_t size) { return ::lgetxattr(path, name.c_str(), data, size); },
                   value))
      entries_.emplace_back(name, std::move(value));
    else if (errno != ENODATA)  // gone since the list was read
      return false;
  }
  return true;
}

bool ExtendedAttributes::ApplyTo(int fd) const {
  std::string list;
  if (!FetchSized([fd](char* data, std::size_t size) { return ::flistxattr(fd, data, size); },
                  list))
    return Unsupported(errno) && entries_.empty();
  // What the new file got on its own, from a default ACL of its folder for
  // one, goes unless the first file has it too.
  for (const std::string& name : SplitNames(list)) {
    const bool kept = std::any_of(entries_.begin(), entries_.end(),
                                  [&name](const auto& entry) { return entry.first == name; });
    if (!kept && ::fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA) return false;
  }
  for (const auto& entry : entries_) {
    // Named references rather than a structured binding, which the lambda
    // below could not capture under every compiler the project builds with.
    const std::string& name = entry.first;
    const std::string& value = entry.second;
    std::string present;
    if (FetchSized(
            [&](char* data, std::size_t size) { return ::fgetxattr(fd, name.c_str(), data, size); },
            present) &&
        present == value)
      continue;
    if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}
