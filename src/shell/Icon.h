#pragma once

#include <QIcon>
#include <QPixmap>

// The program's picture: a few coloured lottery balls, drawn at any size.
QPixmap ProgramIconPicture(int size);
// The same at the usual window icon sizes.
QIcon ProgramIconSet();
