#pragma once

#include <QIcon>
#include <QPixmap>
#include <array>

// The program's picture: a few coloured lottery balls, drawn at any size.
QPixmap ProgramIconPicture(int size, qreal ratio = 1.0);
// The same at the usual window icon sizes (ProgramIconSizes), from the pictures stored
// in the program's resources (drawn by tests/icon_pictures; drawn here where one is missing).
QIcon ProgramIconSet();
const std::array<int, 6> &ProgramIconSizes();
