#pragma once

#include <QString>
#include <cstdint>

// What tells one version of a file from the next without reading it: its
// identity (device, inode), size and modification time. An editor that
// saves by writing a new file and renaming it over the old one changes the
// inode even when size and time happen to match.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;

  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& path);
