#pragma once

#include <QImage>
#include <QString>

namespace art {

// The program icon: a tiled cube seen on its corner with a red flag planted on
// top and a mine on an opened cell. Drawn from one description, either as
// pixels of the given size or as an SVG document (the scalable master).
QImage PaintIcon(int size);
QString IconSvg();

}  // namespace art
