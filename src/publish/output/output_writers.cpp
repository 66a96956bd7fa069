/*
 * Adapts the page, QTI and Moodle generators to one signature that writes onto a QIODevice and
 * answers whether it succeeded. The page and Moodle writers pass their bytes in pieces through
 * WriteAll. The QTI writer lets the zip writer fill the device and turns a thrown Exception into
 * `error`.
 */
#include "publish/output/output_writers.h"

#include "platform/exceptions.h"
#include "publish/output/moodle_xml.h"
#include "publish/output/output_text.h"
#include "publish/output/output_title.h"
#include "publish/output/practice_page.h"
#include "publish/output/qti_package.h"

namespace {

// QIODevice::write returns -1 on failure or a shorter count on a partial write, and either differs
// from `size`, so only a full write counts.
bool WriteAll(QIODevice& device, std::string_view bytes) {
  const auto size = static_cast<qint64>(bytes.size());
  return device.write(bytes.data(), size) == size;
}

}  // namespace

bool WritePageOutput(const OutputPlan& plan, const OutputOptions& options, const ProblemSet& set,
                     QIODevice& device, QString& /*error*/) {
  bool written = true;
  WritePracticePage(plan, options.page, set, [&](std::string_view piece) {
    // After the first failed piece the rest are skipped, so nothing lands after a hole and the
    // failure is what comes back.
    if (written) written = WriteAll(device, piece);
  });
  return written;
}

bool WriteQtiOutput(const OutputPlan& plan, const OutputOptions& /*options*/, const ProblemSet& set,
                    QIODevice& device, QString& error) {
  try {
    WriteQtiPackage(plan, OutputTitle(set), device);
    return true;
  } catch (const Exception& failure) {
    error = failure.Message();
    return false;
  }
}

bool WriteMoodleOutput(const OutputPlan& plan, const OutputOptions& /*options*/,
                       const ProblemSet& set, QIODevice& device, QString& /*error*/) {
  return WriteMoodleXml(plan, OutputTitle(set),
                        [&device](std::string_view bytes) { return WriteAll(device, bytes); });
}
