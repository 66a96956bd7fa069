/*
 * Writes a zip archive to a Qt device through libzip by way of two kinds of callback source.
 * DeviceSink is the archive's own storage: libzip writes, seeks and asks positions through it, and
 * reads nothing, since the archive starts empty. Each EntrySource asks its entry for bytes only
 * when libzip opens or stats it, and drops them again on close. WriteZipArchive registers every
 * entry with the fastest deflate, then zip_close drives all the callbacks. Any libzip failure is
 * thrown as an EStreamError naming the step.
 */
#include "publish/common/zip_archive.h"

#include <zip.h>

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

#include "platform/exceptions.h"

namespace {

// Never returns: the unique_ptrs in WriteZipArchive free what was made so far.
[[noreturn]] void Fail(const char* what, zip_error_t* error) {
  throw EStreamError(QStringLiteral("zip: %1: %2")
                         .arg(QLatin1String(what), QString::fromUtf8(zip_error_strerror(error))));
}

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
// zip_discard frees the archive without writing it, so a throw before zip_close writes no archive
// to the device.
struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

// A libzip source that makes an entry's bytes when libzip first asks for
// them (its size or its data) and drops them once libzip has read them.
class EntrySource {
 public:
  // Borrows the entry, which must live until the archive is closed; WriteZipArchive's entries do,
  // as they outlive the call.
  EntrySource(const ZipEntry& entry, std::time_t mtime) : entry_(&entry), mtime_(mtime) {
    zip_error_init(&error_);
  }
  ~EntrySource() { zip_error_fini(&error_); }
  EntrySource(const EntrySource&) = delete;
  EntrySource& operator=(const EntrySource&) = delete;

  static zip_int64_t Callback(void* state, void* data, zip_uint64_t length,
                              zip_source_cmd_t command) {
    return static_cast<EntrySource*>(state)->Handle(data, length, command);
  }

 private:
  // Makes the bytes at most once until the next close; a bad_alloc becomes libzip's memory error,
  // reported through ZIP_SOURCE_ERROR instead of an exception.
  bool Make() {
    if (made_) return true;
    try {
      bytes_ = entry_->bytes();
    } catch (const std::bad_alloc&) {
      zip_error_set(&error_, ZIP_ER_MEMORY, 0);
      return false;
    }
    made_ = true;
    size_ = static_cast<std::int64_t>(bytes_.size());
    return true;
  }

  zip_int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_OPEN:
        // Each open reads from the start again.
        at_ = 0;
        return Make() ? 0 : -1;
      case ZIP_SOURCE_READ: {
        // Capped at what is left, so a read at the end returns 0, which libzip takes as end of
        // data: 10000 bytes read 8192 at a time give 8192, 1808, then 0.
        const std::size_t n = std::min<std::size_t>(length, bytes_.size() - at_);
        std::memcpy(data, bytes_.data() + at_, n);
        at_ += n;
        return static_cast<zip_int64_t>(n);
      }
      case ZIP_SOURCE_CLOSE:
        // Swapping with an empty string frees the buffer itself; made_ false lets a later open
        // make the bytes again, while size_ stays known for later stats.
        std::string().swap(bytes_);
        made_ = false;
        return 0;
      case ZIP_SOURCE_STAT: {
        // libzip asks again after reading; the size is known by then.
        if (size_ < 0 && !Make()) return -1;
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = static_cast<zip_uint64_t>(size_);
        stat->mtime = mtime_;
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_SUPPORTS:
        // Announces exactly the commands handled above; the -1 ends the list.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SUPPORTS, -1);
      default:
        zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

  const ZipEntry* entry_;
  std::time_t mtime_;
  zip_error_t error_;
  std::string bytes_;
  std::size_t at_ = 0;
  std::int64_t size_ = -1;  // known once made
  bool made_ = false;
};

// A libzip source that writes the archive to a Qt device. Nothing is read
// from it: the archive starts empty.
class DeviceSink {
 public:
  explicit DeviceSink(QIODevice& device) : device_(device) { zip_error_init(&error_); }
  ~DeviceSink() { zip_error_fini(&error_); }
  DeviceSink(const DeviceSink&) = delete;
  DeviceSink& operator=(const DeviceSink&) = delete;

  static zip_int64_t Callback(void* state, void* data, zip_uint64_t length,
                              zip_source_cmd_t command) {
    return static_cast<DeviceSink*>(state)->Handle(data, length, command);
  }

 private:
  zip_int64_t Failed(int code) {
    zip_error_set(&error_, code, 0);
    return -1;
  }

  zip_int64_t Handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      // A device has no opening, reading or transaction of its own here: the caller opened it and
      // commits it.
      case ZIP_SOURCE_OPEN:
      case ZIP_SOURCE_READ:
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_SEEK:
      case ZIP_SOURCE_TELL:
      case ZIP_SOURCE_BEGIN_WRITE:
      case ZIP_SOURCE_COMMIT_WRITE:  // the caller commits the device
      case ZIP_SOURCE_ROLLBACK_WRITE:
      case ZIP_SOURCE_REMOVE:
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        // Size 0 tells libzip that there is no existing archive to read, in keeping with
        // ZIP_TRUNCATE.
        stat->size = 0;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_WRITE: {
        const auto size = static_cast<qint64>(length);
        // A short write fails the archive with ZIP_ER_WRITE instead of leaving a gap in it.
        return device_.write(static_cast<const char*>(data), size) == size
                   ? static_cast<zip_int64_t>(length)
                   : Failed(ZIP_ER_WRITE);
      }
      case ZIP_SOURCE_SEEK_WRITE: {
        // libzip's helper turns the request's offset and whence into an absolute position, for
        // example offset 0 from the end of a 5000-byte device gives 5000; on a bad request it sets
        // error_ itself.
        const zip_int64_t offset = zip_source_seek_compute_offset(
            static_cast<zip_uint64_t>(device_.pos()), static_cast<zip_uint64_t>(device_.size()),
            data, length, &error_);
        if (offset < 0) return -1;
        return device_.seek(offset) ? 0 : Failed(ZIP_ER_SEEK);
      }
      case ZIP_SOURCE_TELL_WRITE:
        return device_.pos();
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_SUPPORTS:
        // Declares the sink writable, so libzip writes the archive through it.
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
      default:
        return Failed(ZIP_ER_OPNOTSUPP);
    }
  }

  QIODevice& device_;
  zip_error_t error_;
};

}  // namespace

void WriteZipArchive(const std::vector<ZipEntry>& entries, QIODevice& device) {
  zip_error_t error;
  zip_error_init(&error);
  DeviceSink sink(device);
  std::unique_ptr<zip_source_t, SourceFree> output(
      zip_source_function_create(&DeviceSink::Callback, &sink, &error));
  if (!output) Fail("memory", &error);
  std::unique_ptr<zip_t, ArchiveDiscard> archive(
      zip_open_from_source(output.get(), ZIP_TRUNCATE, &error));
  if (!archive) Fail("open", &error);
  output.release();  // the archive owns it now

  // The sources' states live until the archive is written (or discarded).
  const std::time_t now = std::time(nullptr);
  // Each EntrySource lives behind a unique_ptr, so the address libzip holds stays fixed however
  // the vector grows.
  std::vector<std::unique_ptr<EntrySource>> states;
  states.reserve(entries.size());
  for (const ZipEntry& entry : entries) {
    states.push_back(std::make_unique<EntrySource>(entry, now));
    zip_source_t* source =
        zip_source_function(archive.get(), &EntrySource::Callback, states.back().get());
    if (!source) Fail("add", zip_get_error(archive.get()));
    const zip_int64_t index =
        zip_file_add(archive.get(), entry.path.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // A failed add leaves the source with the caller, so it is freed here; once added, the
      // archive owns it.
      zip_source_free(source);
      Fail("add", zip_get_error(archive.get()));
    }
    // The fastest deflate: XML this repetitive still shrinks several times.
    if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 1) < 0)
      Fail("compression", zip_get_error(archive.get()));
  }
  // Every entry's bytes are made, compressed and written here through the callbacks; on failure
  // the archive is still open, and the unique_ptr discards it.
  if (zip_close(archive.get()) < 0) Fail("write", zip_get_error(archive.get()));
  archive.release();  // zip_close freed it
}
