/*
 * Builds a SCORM 1.2 package as a zip of two entries: the manifest and the practice page.
 * ScormPackageFiles pairs each path with a lambda, so each file's text is built only when the zip
 * writer reads that entry. The lambdas hold references to the plan, options and set, and a view of
 * the title, so all of these must outlive the write. WriteScormOutput keeps the title in a local
 * string for the whole write and turns a thrown Exception into false with its message.
 */
#include "publish/output/scorm_package.h"

#include <QByteArray>
#include <QCryptographicHash>

#include "platform/exceptions.h"
#include "publish/common/text_escape.h"
#include "publish/output/output_title.h"
#include "publish/output/output_writers.h"
#include "publish/output/practice_page.h"

namespace {

// The schema's limit on a title, in characters.
constexpr std::size_t kTitleLimit = 200;

// The first `limit` characters of UTF-8 text, never cutting one in two.
std::string_view FirstCharacters(std::string_view utf8, std::size_t limit) {
  // Only lead bytes are counted, so a cut always falls just before a character. For example, with
  // limit 2 and the bytes "a", C3, A9, "b", the C3 A9 pair counts as one character, and the text
  // is cut before "b" as "aé".
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) == 0x80) continue;
    if (characters == limit) return utf8.substr(0, i);
    ++characters;
  }
  // Text of at most `limit` characters comes back whole.
  return utf8;
}

// The manifest's identifier, the same for the same problems and title, so
// that an LMS that tells packages apart by it sees a changed set as new.
std::string ManifestIdentifier(const OutputPlan& plan, std::string_view title) {
  QCryptographicHash hash(QCryptographicHash::Blake2b_160);
  hash.addData(QByteArrayView(title.data(), static_cast<qsizetype>(title.size())));
  for (const CheckedProblem* checked : plan.problems) {
    // The newline and the space keep fields apart, so problem 1 with "2x" hashes "\n1 2x" and
    // problem 12 with "x" hashes "\n12 x"; the two differ.
    const std::string number = '\n' + std::to_string(checked->problem->number) + ' ';
    hash.addData(QByteArrayView(number.data(), static_cast<qsizetype>(number.size())));
    const std::string_view sentence = checked->answer.target;
    hash.addData(QByteArrayView(sentence.data(), static_cast<qsizetype>(sentence.size())));
  }
  // Blake2b_160 gives 20 bytes, which hex-encode to 40 characters after the prefix.
  return "quorvel-" + hash.result().toHex().toStdString();
}

std::string PracticePageOf(const OutputPlan& plan, const PageOptions& options,
                           const ProblemSet& set) {
  std::string page;
  // The page arrives in pieces through the sink and is gathered into one string here.
  WritePracticePage(
      plan, options, set, [&](std::string_view piece) { page.append(piece); }, PageBridge::Scorm);
  return page;
}

}  // namespace

std::string ScormManifest(const OutputPlan& plan, std::string_view title) {
  std::string shownTitle;
  // The title is cut before it is escaped, so entities don't count toward the limit and are never
  // split. The identifier still hashes the whole title.
  AppendEscapedUtf8(shownTitle, FirstCharacters(title, kTitleLimit), Escape::Xml);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<manifest identifier=\"" +
      ManifestIdentifier(plan, title) +
      "\" version=\"1.0\""
      " xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\""
      " xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\""
      " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
      " xsi:schemaLocation=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd"
      " http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd"
      " http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd\">\n"
      "  <metadata>\n    <schema>ADL SCORM</schema>\n    <schemaversion>1.2</schemaversion>\n"
      "  </metadata>\n"
      "  <organizations default=\"ORG\">\n"
      "    <organization identifier=\"ORG\">\n"
      "      <title>" +
      shownTitle +
      "</title>\n"
      "      <item identifier=\"ITEM\" identifierref=\"SCO\" isvisible=\"true\">\n"
      "        <title>" +
      shownTitle +
      "</title>\n"
      "      </item>\n"
      "    </organization>\n"
      "  </organizations>\n"
      "  <resources>\n"
      "    <resource identifier=\"SCO\" type=\"webcontent\" adlcp:scormtype=\"sco\" href=\"" +
      kScormPagePath + "\">\n      <file href=\"" + kScormPagePath +
      "\"/>\n    </resource>\n"
      "  </resources>\n"
      "</manifest>\n";
  return out;
}

std::vector<ZipEntry> ScormPackageFiles(const OutputPlan& plan, const PageOptions& options,
                                        const ProblemSet& set, std::string_view title) {
  // `title` is captured as a view, not a copy, so the characters it points to must stay alive.
  return {{"imsmanifest.xml", [&plan, title] { return ScormManifest(plan, title); }},
          {kScormPagePath, [&plan, &options, &set] { return PracticePageOf(plan, options, set); }}};
}

bool WriteScormOutput(const OutputPlan& plan, const PageOptions& pageOptions, const ProblemSet& set,
                      QIODevice& device, QString& error) {
  // This string backs the view the entries hold until WriteZipArchive returns.
  const std::string title = OutputTitle(set);
  try {
    WriteZipArchive(ScormPackageFiles(plan, pageOptions, set, title), device);
    return true;
  } catch (const Exception& failure) {
    error = failure.Message();
    return false;
  }
}
