#pragma once

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <memory>
#include <string_view>

struct zip;

// The parts of a zip archive held in memory (a workbook), read one at a
// time as a stream. Every part is bounded: one that inflates beyond
// PartLimit bytes, or parts that together inflate beyond TotalLimit, stop
// with a failure, whatever sizes the archive's directory claims, so a
// small "zip bomb" cannot fill memory or disk; so does a run of text
// without markup longer than RunLimit.
class ZipParts {
 public:
  static constexpr std::int64_t PartLimit = std::int64_t{1} << 30;
  static constexpr std::int64_t TotalLimit = std::int64_t{2} << 30;
  // The longest run of bytes without markup: the XML reader holds a text
  // run whole, and no cell's text comes near this (32,767 characters).
  static constexpr std::int64_t RunLimit = std::int64_t{16} << 20;

  // `bytes` must outlive the parts. Failure() is set when it is no zip archive.
  explicit ZipParts(std::string_view bytes);
  ~ZipParts();
  ZipParts(const ZipParts&) = delete;
  ZipParts& operator=(const ZipParts&) = delete;

  bool Opened() const { return archive_ != nullptr; }
  const QString& Failure() const { return failure_; }

  bool Has(const QString& path) const;
  // The part as a sequential device, or null (and Failure() set) when it is
  // missing or its declared size is past the limits. A read past the limits
  // fails, and Failure() says so.
  std::unique_ptr<QIODevice> Open(const QString& path);
  // A small part read whole (at most `limit` bytes); empty when missing.
  QByteArray ReadSmall(const QString& path, std::int64_t limit);

 private:
  friend class ZipPartDevice;
  zip* archive_ = nullptr;
  std::int64_t inflated_ = 0;
  QString failure_;
};
