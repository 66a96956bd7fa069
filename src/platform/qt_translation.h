#pragma once

// Qt's own texts (the file and print dialogs, the standard buttons, the
// line edits' context menus) in Japanese, like every text of the programs,
// whatever the user's locale: installs the Japanese catalogue of Qt's base
// modules from Qt's translations folder on the application object, once.
// Dialogs built afterwards speak Japanese. Answers whether the catalogue is
// installed; without it Qt's texts stay in English and nothing else changes.
bool InstallQtJapanese();
