#include "windows/bitmap.h"

#include <QResource>
#include <QtEndian>

#include <cstdlib>

namespace {

template <typename T>
T field(const uchar *data, int offset)
{
    return qFromLittleEndian<T>(data + offset);
}

} // namespace

QImage loadBitmap(const QString &resource)
{
    const QResource file(resource);
    if (!file.isValid() || file.compressionAlgorithm() != QResource::NoCompression ||
        file.size() < 54)
        return QImage(resource);

    const uchar *data = file.data();
    const auto size = static_cast<quint32>(file.size());
    const auto pixels = field<quint32>(data, 10);
    const auto width = field<qint32>(data, 18);
    const auto height = field<qint32>(data, 22);
    const auto bits = field<quint16>(data, 28);
    const auto compression = field<quint32>(data, 30);
    if (data[0] != 'B' || data[1] != 'M' || compression != 0 || (bits != 24 && bits != 32) ||
        width <= 0 || width > 4096 || height == 0 || std::abs(height) > 4096)
        return QImage(resource);

    const qsizetype stride = (qsizetype(width) * bits / 8 + 3) & ~qsizetype(3);
    const int rows = std::abs(height);
    if (pixels > size || size - pixels < quint64(stride) * quint64(rows))
        return QImage(resource);

    // Straight into the 32-bit form the screen takes, so that making a pixmap of it is a copy
    // and not another conversion. Rows are stored bottom-up unless the height is negative.
    QImage image(width, rows, bits == 24 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    const int bytesPerPixel = bits / 8;
    for (int y = 0; y < rows; ++y) {
        const uchar *source = data + pixels + stride * (height > 0 ? rows - 1 - y : y);
        auto *target = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x, source += bytesPerPixel) {
            const int alpha = bits == 32 ? source[3] : 0xFF;
            target[x] = qRgba(source[2], source[1], source[0], alpha);
        }
    }
    return image;
}
