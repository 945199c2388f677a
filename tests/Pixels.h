#pragma once

// The pictures the tests make, and what a picture's pixels hold.

#include "TestFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

inline QImage solidImage(QSize size, QColor colour, QImage::Format format = QImage::Format_RGB32) {
    QImage image(size, format);
    image.fill(colour);
    return image;
}

// An image in one of Qt's file formats ("BMP", "ICO", "PNG"); a test cannot go on without it.
inline QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        qFatal("cannot encode a %dx%d image as %s", image.width(), image.height(), format);
    return bytes;
}

// A bitmap file of one colour, named after its size.
inline QString writeBitmap(const QTemporaryDir& dir, int width, int height, QColor colour) {
    const QString path = dir.filePath(QStringLiteral("picture-%1x%2.bmp").arg(width).arg(height));
    writeFile(path, encoded(solidImage({width, height}, colour), "BMP"));
    return path;
}

// Calls visit with every pixel, row by row.
template <typename Visit> void forEachPixel(const QImage& image, Visit visit) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            visit(image.pixel(x, y));
}

// How many pixels have each colour.
inline QMap<QRgb, int> colourCounts(const QImage& image) {
    QMap<QRgb, int> counts;
    forEachPixel(image, [&counts](QRgb pixel) { ++counts[pixel]; });
    return counts;
}

inline int pixelsOfColour(const QImage& image, QColor colour) {
    return colourCounts(image).value(colour.rgba());
}

inline bool hasColour(const QImage& image, QColor colour) {
    return pixelsOfColour(image, colour) > 0;
}

// The grey level of the darkest pixel: 255 for a white or empty image.
inline int darkestGrey(const QImage& image) {
    int darkest = 255;
    forEachPixel(image, [&darkest](QRgb pixel) { darkest = qMin(darkest, qGray(pixel)); });
    return darkest;
}

// How much darker than white the pixels are, all together: more for more or bolder text.
inline qint64 inkOf(const QImage& image) {
    qint64 ink = 0;
    forEachPixel(image, [&ink](QRgb pixel) { ink += 255 - qGray(pixel); });
    return ink;
}
