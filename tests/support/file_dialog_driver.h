#pragma once

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>

// Answers the next Qt file dialog that shows up, as a person would: once it
// is visible, `act` gets it (e.g. to type a name and press Return). A
// dialog still open five seconds later is cancelled, so a test that fails
// to close it fails instead of hanging.
inline void WhenFileDialogShows(std::function<void(QFileDialog&)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    if (++*tries > 1000) {
      timer->deleteLater();
      timer->stop();
      return;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      timer->stop();
      timer->deleteLater();
      QPointer<QFileDialog> guard(dialog);
      QTimer::singleShot(5000, [guard] {
        if (guard && guard->isVisible()) guard->reject();
      });
      act(*dialog);
      return;
    }
  });
  timer->start();
}

inline QLineEdit* FileNameEdit(QFileDialog& dialog) {
  return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

inline QComboBox* FileTypeCombo(QFileDialog& dialog) {
  return dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

// Puts `name` into the file name box in place of what it proposed, and
// presses Return. The name goes in whole: typed key by key, the box's
// inline completion would rewrite it on the way.
inline void TypeNameAndConfirm(QFileDialog& dialog, const QString& name) {
  QLineEdit* edit = FileNameEdit(dialog);
  edit->setFocus();
  edit->setText(name);
  QTest::keyClick(edit, Qt::Key_Return);
}
