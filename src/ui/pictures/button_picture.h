#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The picture of a bitmap button: ":/pictures/<name>.xpm" holds two square
// cells side by side, the normal picture on the left and the disabled one on
// the right. Returns the left cell with the colour of its bottom-left pixel
// made transparent, so the button face shows through. Null when the picture
// does not exist. Names: "open", "save", "forward", "back", "close".
QPixmap ButtonPicture(const QString& name);

// The program's 32 x 32 icon; smaller sizes are scaled from it.
QIcon ProgramIcon();
