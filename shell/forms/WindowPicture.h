// The pictures drawn behind windows and picture boxes, read and made ready to tile.
#pragma once

#include <QImage>

namespace kavrel::forms {

// The picture at a resource path with two more rows and columns, copies of its last ones:
// at a fractional scale (150 %) an area exactly the picture's size ends in a part of a
// device pixel, which would otherwise start the next tile and show the picture's first
// row or column there as a seam. A null image when it cannot be read.
QImage windowPicture(const char *path);

}  // namespace kavrel::forms
