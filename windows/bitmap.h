#pragma once

// Reads the program's own pictures and icons, uncompressed bitmaps compiled into it, straight
// from memory. Qt's image reader would first load every image format plugin on the machine to
// ask whether it reads the format, and that costs more at start-up than building the window.

#include <QImage>
#include <QString>

// A 24-bit bitmap, or a 32-bit one whose fourth byte is alpha. Anything else, or a resource
// that is not there, goes through Qt's image reader instead.
QImage loadBitmap(const QString &resource);
