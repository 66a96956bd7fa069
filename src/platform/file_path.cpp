/*
 * Converts paths between raw bytes and QString using QFile's file-system name encoding.
 */
#include "platform/file_path.h"

#include <QByteArray>
#include <QFile>

QString PathToQString(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

AnsiString PathFromQString(const QString& path) { return QFile::encodeName(path).toStdString(); }
