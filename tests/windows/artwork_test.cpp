/*
 * Checks the bundled artwork. The program's own bitmap reader must decode both window pictures
 * exactly as Qt does, and the pictures must be 24-bit and differ from each other. The 32-pixel
 * window icon must match the installed PNG, transparency included. The program icon's first
 * directory entry must describe a 32 x 32, 16-colour, 4-bit image.
 */
#include "test_main.h"
#include "windows/bitmap.h"

#include <QFile>
#include <QtEndian>
#include <QTest>

class ArtworkTest : public QObject {
    Q_OBJECT

private slots:
    void pictures_data();
    void pictures();
    void windowIconsKeepTheirTransparency();
    void programIconIsSixteenColours();
};

void ArtworkTest::pictures_data()
{
    QTest::addColumn<QString>("resource");
    QTest::newRow("main window") << ":/main.bmp";
    QTest::newRow("About window") << ":/about.bmp";
}

void ArtworkTest::pictures()
{
    QFETCH(QString, resource);
    // The program's own reader must see what Qt's reader sees.
    const QImage ours = loadBitmap(resource);
    // Qt's decoding is converted to 32-bit RGB so both images are compared pixel for pixel in one
    // format.
    const QImage qts = QImage(resource).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(ours.size(), QSize(256, 220));
    QCOMPARE(ours, qts);

    QFile file(resource);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // In a BMP file, a 14-byte file header comes first; bits per pixel follow at byte 28, inside
    // the info header.
    QCOMPARE(qFromLittleEndian<quint16>(file.read(30).constData() + 28), quint16(24));
    QVERIFY(loadBitmap(QStringLiteral(":/main.bmp")) != loadBitmap(QStringLiteral(":/about.bmp")));
}

void ArtworkTest::windowIconsKeepTheirTransparency()
{
    const QImage icon = loadBitmap(QStringLiteral(":/icons/purlex-32.bmp"));
    const QImage installed(QStringLiteral(PURLEX_SOURCE_DIR "/resources/icons/purlex-32.png"));
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32), installed.convertToFormat(QImage::Format_ARGB32));
    // The corner must stay fully transparent, while the centre stays fully opaque.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(icon.pixel(16, 16)), 255);
}

void ArtworkTest::programIconIsSixteenColours()
{
    QFile file(QStringLiteral(PURLEX_SOURCE_DIR "/resources/purlex.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // An ICO file opens with a 6-byte header; the first 16-byte directory entry follows, with its
    // bit count at byte 6 of that entry.
    const auto *entry = reinterpret_cast<const uchar *>(bytes.constData()) + 6;
    QCOMPARE(int(entry[0]), 32); // width
    QCOMPARE(int(entry[1]), 32); // height
    QCOMPARE(int(entry[2]), 16); // colours
    QCOMPARE(qFromLittleEndian<quint16>(entry + 6), quint16(4)); // bits a pixel
}

PURLEX_TEST_MAIN(ArtworkTest)
#include "artwork_test.moc"
