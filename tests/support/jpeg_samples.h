#pragma once

// JPEG files as cameras write them, for the tests of pictures that must lose their metadata.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QtEndian>

namespace JpegSamples {

inline QByteArray bigEndian16(quint16 v)
{
    QByteArray b(2, '\0');
    qToBigEndian(v, b.data());
    return b;
}

inline QByteArray bigEndian32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// A JPEG as a camera writes it: the picture (wider than high) with an APP1 "Exif" segment naming the
// camera and saying the picture is to be turned by 90 degrees.
inline QByteArray jpegWithExif(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 255 / size.width(), y * 255 / size.height(), 90));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);

    const QByteArray make = QByteArrayLiteral("SpyCam X1\0");
    QByteArray tiff = QByteArrayLiteral("MM\x00\x2A") + bigEndian32(8);
    const quint32 dataOffset = 8 + 2 + 2 * 12 + 4;
    tiff += bigEndian16(2);
    // Make (ASCII, stored after the directory), Orientation (SHORT 6: turn 90 degrees clockwise).
    tiff +=
        bigEndian16(0x010F) + bigEndian16(2) + bigEndian32(quint32(make.size())) + bigEndian32(dataOffset);
    tiff += bigEndian16(0x0112) + bigEndian16(3) + bigEndian32(1) + bigEndian16(6) + bigEndian16(0);
    tiff += bigEndian32(0);
    tiff += make;
    const QByteArray payload = QByteArrayLiteral("Exif\0\0") + tiff;
    const QByteArray app1 =
        QByteArrayLiteral("\xFF\xE1") + bigEndian16(quint16(payload.size() + 2)) + payload;
    // After SOI and the JFIF APP0 segment.
    const int app0Length = (quint8(jpeg[4]) << 8) | quint8(jpeg[5]);
    jpeg.insert(4 + app0Length, app1);
    return jpeg;
}

// The markers of the segments before the picture data.
inline QList<int> segmentMarkers(const QByteArray &jpeg)
{
    QList<int> markers;
    int i = 2;
    while (i + 4 <= jpeg.size() && quint8(jpeg[i]) == 0xFF) {
        const int marker = quint8(jpeg[i + 1]);
        markers << marker;
        if (marker == 0xDA)
            break;
        i += 2 + ((quint8(jpeg[i + 2]) << 8) | quint8(jpeg[i + 3]));
    }
    return markers;
}

} // namespace JpegSamples
