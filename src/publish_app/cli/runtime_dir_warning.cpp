/*
 * Swallows Qt's XDG_RUNTIME_DIR warning and forwards every other message to the handler that was
 * installed before.
 */
#include "publish_app/cli/runtime_dir_warning.h"

#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler previousHandler = nullptr;

void FilterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg &&
      message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
    return;
  previousHandler(type, context, message);
}

}  // namespace

void DropRuntimeDirWarning() {
  // Installing only once keeps previousHandler from ever pointing at FilterMessage itself.
  if (previousHandler == nullptr) previousHandler = qInstallMessageHandler(FilterMessage);
}
