#include "windows/bitmap.h"

#include <QResource>
#include <QtEndian>

#include <cstdlib>

namespace {

// Where the fields sit in a bitmap file: the 14-byte file header, then the 40-byte information
// header, all little-endian.
constexpr int PixelDataOffset = 10;
constexpr int WidthOffset = 18;
constexpr int HeightOffset = 22;
constexpr int BitsPerPixelOffset = 28;
constexpr int CompressionOffset = 30;
constexpr int HeadersSize = 54;
constexpr quint32 Uncompressed = 0;
constexpr int RowAlignment = 4; // each row of pixels is padded to a multiple of 4 bytes
// Larger pictures are not the program's own; Qt's reader takes them.
constexpr int LargestSide = 4096;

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
        file.size() < HeadersSize)
        return QImage(resource);

    const uchar *data = file.data();
    const auto size = static_cast<quint32>(file.size());
    const auto pixels = field<quint32>(data, PixelDataOffset);
    const auto width = field<qint32>(data, WidthOffset);
    const auto height = field<qint32>(data, HeightOffset);
    const auto bits = field<quint16>(data, BitsPerPixelOffset);
    const auto compression = field<quint32>(data, CompressionOffset);
    if (data[0] != 'B' || data[1] != 'M' || compression != Uncompressed ||
        (bits != 24 && bits != 32) || width <= 0 || width > LargestSide || height == 0 ||
        std::abs(height) > LargestSide)
        return QImage(resource);

    const qsizetype stride =
        (qsizetype(width) * bits / 8 + RowAlignment - 1) & ~qsizetype(RowAlignment - 1);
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
