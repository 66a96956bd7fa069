#include "publish/import_set.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/exceptions.h"
#include "problems/problem_file.h"
#include "problems/problem_layout.h"
#include "publish/huge_pages.h"
#include "publish/read_failure.h"

TableBytes ReadTableFile(const QString& path, const CutShortExit* mapOnCut) {
  TableBytes table;
  QFile file;
  const bool opened = path == QLatin1String("-")
                          ? file.open(stdin, QIODevice::ReadOnly)
                          : (file.setFileName(path), file.open(QIODevice::ReadOnly));
  if (!opened || QFileInfo(path).isDir()) {
    table.failure = QFileInfo(path).isDir() ? QStringLiteral("Is a directory") : file.errorString();
    return table;
  }
  const qint64 size = file.isSequential() ? 0 : file.size();
  if (mapOnCut != nullptr && size > 0) {
    if (std::optional<TableText> mapped =
            MapFile(file.handle(), static_cast<std::size_t>(size), *mapOnCut)) {
      table.bytes = *std::move(mapped);
      return table;
    }
  }
  // Otherwise read straight into a buffer that is not cleared first;
  // whatever a pipe (or a file that grew) holds beyond that comes after.
  const auto bytes = static_cast<std::size_t>(size);
  std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(bytes);
  AdviseHugePages(buffer.get(), bytes);
  const qint64 got = size > 0 ? file.read(buffer.get(), size) : 0;
  const QByteArray rest = got == size ? file.readAll() : QByteArray();
  if (got != size || file.error() != QFileDevice::NoError) {
    table.failure = file.errorString();
    return table;
  }
  if (rest.isEmpty()) {
    table.bytes = TableText(
        std::shared_ptr<const char>(buffer.release(), std::default_delete<const char[]>()), bytes);
  } else {
    std::string all;
    all.reserve(bytes + static_cast<std::size_t>(rest.size()));
    all.append(buffer.get(), bytes);
    all.append(rest.constData(), static_cast<std::size_t>(rest.size()));
    table.bytes = TableText(std::move(all));
  }
  return table;
}

QString DefaultTitle(const QString& tablePath, const QString& setPath) {
  const QString from = tablePath == QLatin1String("-") ? setPath : tablePath;
  return QFileInfo(from).completeBaseName();
}

SetLines ImportedSetLines(const std::vector<ImportedProblem>& problems,
                          const ImportTarget& target) {
  SetLines result;
  const QByteArray encoded = QFile::encodeName(target.path);
  const bool exists = QFileInfo::exists(target.path);
  if (exists && target.append) {
    try {
      ReadProblemFile(result.lines, encoded.toStdString());
    } catch (const Exception& error) {
      result.failure = QStringLiteral("%1: cannot read: %2")
                           .arg(target.path, ReadFailureReason(target.path, error));
      return result;
    }
    const std::int32_t count = result.lines.Count();
    if (count == 0) {
      result.lines.Add({});
    } else if ((count - 1) % RecordLines != 0) {
      result.failure = QStringLiteral(
                           "%1: is no whole problem set (%2 lines, not 1 + 11 per problem); "
                           "nothing was added")
                           .arg(target.path)
                           .arg(count);
      return result;
    }
    result.existingProblems = (result.lines.Count() - 1) / RecordLines;
  } else if (exists && !target.force) {
    result.failure =
        QStringLiteral("%1: exists; --force replaces it, --append adds to it").arg(target.path);
    return result;
  } else {
    const std::optional<AnsiString> title = cp932::Encode(target.title);
    if (!title) {
      result.failure = QStringLiteral("the title \"%1\" holds a character Shift_JIS cannot hold")
                           .arg(target.title);
      return result;
    }
    result.lines.Add(*title);
  }
  AppendProblems(result.lines, problems);
  return result;
}

std::optional<QString> WriteSet(const TStringList& lines, const QString& path) {
  try {
    WriteProblemFile(lines, QFile::encodeName(path).toStdString());
  } catch (const Exception& error) {
    return error.Message();
  }
  return std::nullopt;
}
