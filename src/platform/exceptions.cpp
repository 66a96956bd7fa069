/*
 * Builds the exception messages, filling %1 with the index or the path.
 */
#include "platform/exceptions.h"

#include <utility>

// A UTF-8 copy is kept in the object so that what() can return a pointer that lives as long as the
// exception.
Exception::Exception(QString message)
    : message_(std::move(message)), utf8_(message_.toStdString()) {}

EStringListError::EStringListError(int index)
    : Exception(QStringLiteral("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%1)").arg(index)),
      index_(index) {}

EOutOfMemory::EOutOfMemory() : Exception(QStringLiteral("メモリが足りません")) {}

EFOpenError::EFOpenError(const QString& path)
    : EFileStreamError(QStringLiteral("ﾌｧｲﾙ %1 は開けません").arg(path)) {}

EFCreateError::EFCreateError(const QString& path)
    : EFileStreamError(QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(path)) {}

EWriteError::EWriteError() : EStreamError(QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ")) {}
