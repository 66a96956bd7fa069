#pragma once

#include <QString>
#include <functional>

// The error box: modal, captioned with the application title, stop icon,
// one OK button. Tests replace the presenter to see what would be shown.
using ErrorBoxPresenter = std::function<void(const QString& caption, const QString& text)>;

void ShowErrorBox(const QString& message);
// Returns the presenter that was in place; an empty one restores the box.
ErrorBoxPresenter SetErrorBoxPresenter(ErrorBoxPresenter presenter);
