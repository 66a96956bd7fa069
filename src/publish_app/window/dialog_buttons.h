#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;

// The row that ends a dialog that asks before going on: the default button
// that goes on (its caption and the name a screen reader says) and
// "キャンセル", added to `column`. Returns the button that goes on.
QPushButton* AddGoOnButtons(QDialog* dialog, QBoxLayout* column, const QString& caption,
                            const QString& accessibleName);
