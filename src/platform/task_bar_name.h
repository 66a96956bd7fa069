#pragma once

#include <QString>

class QWidget;

// Names a window in the task bar, apart from its caption. Qt gives the
// name to the window manager as the window's icon text (_NET_WM_ICON_NAME
// under X11); window managers and task bars that read only the older
// WM_ICON_NAME get it there too.
void SetTaskBarName(QWidget* window, const QString& name);
