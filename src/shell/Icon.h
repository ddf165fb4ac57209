#pragma once

#include <QIcon>
#include <QPixmap>

// The program's picture: a few coloured lottery balls, drawn at any size.
QPixmap ProgramIconPicture(int size, qreal ratio = 1.0);
// The same at the usual window icon sizes.
QIcon ProgramIconSet();
