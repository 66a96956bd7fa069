#pragma once

#include <string>
#include <vector>

// One file of a zip archive: its path inside the archive (UTF-8, "/"
// between folders) and its bytes.
struct ZipEntry {
  std::string path;
  std::string bytes;
};

// The bytes of a zip archive of the entries, in their order, built in
// memory with libzip. Throws EStreamError when libzip fails.
std::string ZipArchive(const std::vector<ZipEntry>& entries);
