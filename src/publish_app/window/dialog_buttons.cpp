/*
 * Builds the closing row of a dialog that asks before going on: a default accept button with the
 * given caption and a cancel button, wired to the dialog's accept and reject.
 */
#include "publish_app/window/dialog_buttons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QPushButton* AddGoOnButtons(QDialog* dialog, QBoxLayout* column, const QString& caption,
                            const QString& accessibleName) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* goOn = buttons->addButton(caption, QDialogButtonBox::AcceptRole);
  goOn->setAccessibleName(accessibleName);
  // Made the default button, so Enter goes on.
  goOn->setDefault(true);
  QPushButton* cancel =
      buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
  cancel->setAccessibleName(QStringLiteral("キャンセル"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  column->addWidget(buttons);
  return goOn;
}
