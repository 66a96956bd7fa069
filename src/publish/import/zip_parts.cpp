/*
 * Opens a workbook held in memory as a zip archive through libzip and hands out its parts one at a
 * time as read-only sequential devices. Each device counts the bytes it inflates against its own
 * part's limit and against the archive's shared total in inflated_, and it refuses long runs with
 * no '<'. Faults are recorded in failure_, because a device can only return -1; callers read that
 * message after a stream stops.
 */
#include "publish/import/zip_parts.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

class ZipPartDevice : public QIODevice {
 public:
  ZipPartDevice(ZipParts& parts, zip_file_t* file, QString path)
      : parts_(parts), file_(file), path_(std::move(path)) {
    open(QIODevice::ReadOnly);
  }
  ~ZipPartDevice() override { zip_fclose(file_); }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 size) override {
    // A fault is final: every later read fails as well.
    if (failed_) return -1;
    const std::int64_t room =
        std::min(ZipParts::PartLimit - read_, ZipParts::TotalLimit - parts_.inflated_);
    // One byte past the limits is asked for, to tell a part that ends
    // right at them from one that goes on.
    const std::int64_t ask = std::min<std::int64_t>(size, room + 1);
    const zip_int64_t got =
        zip_fread(file_, data, static_cast<zip_uint64_t>(std::max<std::int64_t>(ask, 0)));
    if (got < 0) {
      failed_ = true;
      parts_.failure_ = QStringLiteral("%1: %2").arg(
          path_, QString::fromUtf8(zip_error_strerror(zip_file_get_error(file_))));
      return -1;
    }
    // With 10 bytes of room, 11 are requested; receiving 11 means the part goes on past the limit.
    // The message names the part limit when this part alone passed it, otherwise the total, in MiB
    // (1 << 30 shifted by 20 gives 1024).
    if (got > room) {
      failed_ = true;
      parts_.failure_ =
          QStringLiteral("%1 inflates beyond %2 MiB; a workbook that large is refused")
              .arg(path_)
              .arg((read_ + got > ZipParts::PartLimit ? ZipParts::PartLimit
                                                      : ZipParts::TotalLimit) >>
                   20);
      return -1;
    }
    // Bytes since the last tag opened.
    const void* lastTag = memrchr(data, '<', static_cast<std::size_t>(got));
    // A chunk of 100 bytes whose last '<' is at offset 89 leaves a run of 10; a chunk with no '<'
    // adds all its bytes to the run carried over.
    run_ = lastTag == nullptr ? run_ + got : data + got - static_cast<const char*>(lastTag) - 1;
    if (run_ > ZipParts::RunLimit) {
      failed_ = true;
      parts_.failure_ = QStringLiteral("%1 holds more than %2 MiB of text without markup; refused")
                            .arg(path_)
                            .arg(ZipParts::RunLimit >> 20);
      return -1;
    }
    // Counted only after the bytes have passed every check.
    read_ += got;
    parts_.inflated_ += got;
    return got;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  ZipParts& parts_;
  zip_file_t* file_;
  QString path_;
  std::int64_t read_ = 0;
  std::int64_t run_ = 0;
  bool failed_ = false;
};

ZipParts::ZipParts(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // With freep set to 0 the source does not take ownership of the bytes, so `bytes` must outlive
  // the archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source != nullptr) {
    archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    // If opening fails the source still belongs to the caller, so it is freed here.
    if (archive_ == nullptr) zip_source_free(source);
  }
  if (archive_ == nullptr)
    failure_ = QStringLiteral("not a readable zip archive: %1")
                   .arg(QString::fromUtf8(zip_error_strerror(&error)));
  zip_error_fini(&error);
}

ZipParts::~ZipParts() {
  if (archive_ != nullptr) zip_discard(archive_);
}

bool ZipParts::Has(const QString& path) const {
  return archive_ != nullptr && zip_name_locate(archive_, path.toUtf8().constData(), 0) >= 0;
}

std::unique_ptr<QIODevice> ZipParts::Open(const QString& path) {
  if (archive_ == nullptr) return nullptr;
  const QByteArray name = path.toUtf8();
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive_, name.constData(), 0, &stat) != 0) {
    failure_ = QStringLiteral("%1 is missing from the workbook").arg(path);
    return nullptr;
  }
  // The declared size is checked here only to refuse early; the device enforces the real size as
  // it reads.
  if ((stat.valid & ZIP_STAT_SIZE) != 0 &&
      stat.size > static_cast<zip_uint64_t>(std::min(PartLimit, TotalLimit - inflated_))) {
    failure_ = QStringLiteral("%1 inflates to %2 MiB; a workbook that large is refused")
                   .arg(path)
                   .arg(stat.size >> 20);
    return nullptr;
  }
  zip_file_t* file = zip_fopen(archive_, name.constData(), 0);
  if (file == nullptr) {
    failure_ = QStringLiteral("%1: %2").arg(
        path, QString::fromUtf8(zip_error_strerror(zip_get_error(archive_))));
    return nullptr;
  }
  return std::make_unique<ZipPartDevice>(*this, file, path);
}

QByteArray ZipParts::ReadSmall(const QString& path, std::int64_t limit) {
  // Empty both when the part is missing and when Open refuses it; only a refusal sets Failure().
  if (!Has(path)) return {};
  const std::unique_ptr<QIODevice> part = Open(path);
  if (!part) return {};
  return part->read(limit);
}
