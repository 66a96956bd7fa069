#include "platform/task_bar_name.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

}  // namespace

void SetTaskBarName(QWidget* window, const QString& name) {
  window->setWindowIconText(name);
  // Other platforms (the offscreen one among them) may answer as X11
  // without a connection of their own.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  // WM_ICON_NAME is a Latin-1 STRING; a name beyond Latin-1 goes as UTF-8,
  // which the window managers that know no Latin-1 alone read.
  const bool latin1 =
      std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x100; });
  const QByteArray bytes = latin1 ? name.toLatin1() : name.toUtf8();
  const xcb_atom_t type = latin1 ? xcb_atom_t{XCB_ATOM_STRING} : Atom(connection, "UTF8_STRING");
  if (type == XCB_ATOM_NONE) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                      XCB_ATOM_WM_ICON_NAME, type, 8, static_cast<uint32_t>(bytes.size()),
                      bytes.constData());
  xcb_flush(connection);
}
