#pragma once

// What the program sets up once its application object exists and before
// the window is built: its name, version and desktop entry, Qt's own texts
// in Japanese, the title that captions every error box, its icon, the
// window face and the application font, and the style that times the
// hints. The widget tests run it too.
void SetUpApplication();
