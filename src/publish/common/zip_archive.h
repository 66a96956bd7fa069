#pragma once

#include <QIODevice>
#include <functional>
#include <string>
#include <vector>

// One file of a zip archive: its path inside the archive (UTF-8, "/"
// between folders) and what makes its bytes. The bytes are made when the
// archive is written and dropped as soon as they are compressed, so a large
// archive never holds all its files in memory at once.
struct ZipEntry {
  std::string path;
  std::function<std::string()> bytes;
};

// Writes a zip archive of the entries, in their order, deflated, with
// libzip straight to `device` (open for writing and seekable, as a
// QSaveFile or a QBuffer is). Throws EStreamError when libzip or a write
// fails.
void WriteZipArchive(const std::vector<ZipEntry>& entries, QIODevice& device);
