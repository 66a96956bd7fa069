/*
 * Builds a zip archive wholly in memory. An empty, growable buffer source backs the archive, and
 * each entry is added as a source that points at its bytes. zip_close then compresses everything
 * and writes it into that buffer, which ReadAll copies out as one string. Every libzip failure
 * ends in Fail, which throws, and the unique_ptr deleters free what was made.
 */
#include "publish/zip_archive.h"

#include <zip.h>

#include <QString>
#include <cstdio>
#include <memory>

#include "platform/exceptions.h"

namespace {

// The step's name comes first and libzip's own text after it, as in "zip: open: <libzip's
// message>".
[[noreturn]] void Fail(const char* what, zip_error_t* error) {
  throw EStreamError(QStringLiteral("zip: %1: %2")
                         .arg(QLatin1String(what), QString::fromUtf8(zip_error_strerror(error))));
}

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

// Reads the whole of an in-memory source that libzip has written.
std::string ReadAll(zip_source_t* source) {
  if (zip_source_open(source) < 0) Fail("read back", zip_source_error(source));
  std::string bytes;
  if (zip_source_seek(source, 0, SEEK_END) == 0) {
    const zip_int64_t size = zip_source_tell(source);
    zip_source_seek(source, 0, SEEK_SET);
    if (size > 0) {
      bytes.resize(static_cast<std::size_t>(size));
      const zip_int64_t read =
          zip_source_read(source, bytes.data(), static_cast<zip_uint64_t>(size));
      // A short read empties the result, so it is thrown below and never returned cut short.
      if (read != size) bytes.clear();
    }
  }
  zip_source_close(source);
  // An empty result stands for a failed seek, a zero size or a short read, and is thrown rather
  // than returned.
  if (bytes.empty()) throw EStreamError(QStringLiteral("zip: the archive could not be read back"));
  return bytes;
}

}  // namespace

std::string ZipArchive(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) Fail("memory", &error);
  std::unique_ptr<zip_t, ArchiveDiscard> archive(
      zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
  if (!archive) Fail("open", &error);
  // The archive now owns one reference; keep ours to read the result back.
  zip_source_keep(buffer.get());

  for (const ZipEntry& entry : entries) {
    zip_source_t* source =
        zip_source_buffer(archive.get(), entry.bytes.data(), entry.bytes.size(), 0);
    if (!source) Fail("add", zip_get_error(archive.get()));
    const zip_int64_t index =
        zip_file_add(archive.get(), entry.path.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // When zip_file_add fails, the source stays with the caller, so it is freed here before
      // throwing.
      zip_source_free(source);
      Fail("add", zip_get_error(archive.get()));
    }
    // The fastest deflate: XML this repetitive still shrinks several times.
    if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 1) < 0)
      Fail("compression", zip_get_error(archive.get()));
  }
  if (zip_close(archive.get()) < 0) Fail("write", zip_get_error(archive.get()));
  // Dropping the handle stops ArchiveDiscard from running on it, and the written bytes stay
  // readable through the buffer reference kept above.
  archive.release();  // zip_close freed it
  return ReadAll(buffer.get());
}
