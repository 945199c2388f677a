#include "Icon.h"

#include "Exceptions.h"
#include "PictureBytes.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// An icon file: a 6-byte header (reserved 0, type 1, image count), then one 16-byte directory
// entry per image giving the image's byte count and offset in the file. Each image is a PNG
// file or a bitmap without its file header, whose height counts the colour image and the
// 1-bit transparency mask stacked above it.
constexpr quint64 iconHeaderSize = 6;
constexpr quint64 iconEntrySize = 16;
constexpr quint64 dibHeaderSize = 40;

// The first chunk of a PNG file, IHDR, follows its 8-byte signature: length 13, type, width,
// height, bit depth, colour type and three more bytes, then a checksum.
const QByteArray pngSignature = QByteArrayLiteral("\x89PNG\r\n\x1a\n");
constexpr quint64 pngHeaderEnd = 8 + 8 + 13 + 4;
// Deflate turns one byte into at most 1032.
constexpr quint64 maxInflation = 1032;

[[noreturn]] void invalidIcon() {
    throw EInvalidGraphic(Messages::invalidIcon);
}

quint64 pngChannels(quint8 colourType) {
    switch (colourType) {
    case 0: // grey
    case 3: // palette
        return 1;
    case 4: // grey and alpha
        return 2;
    case 2: // RGB
        return 3;
    case 6: // RGB and alpha
        return 4;
    default:
        return 0;
    }
}

// A PNG image's rows, each led by a filter byte, are inflated from the entry's bytes: a size
// they cannot make is refused before Qt allocates for it.
void checkPngImage(const QByteArray& bytes, quint64 offset, quint64 size) {
    if (size < pngHeaderEnd || be32(bytes, offset + 8) != 13 ||
        bytes.mid(qsizetype(offset + 12), 4) != "IHDR")
        invalidIcon();
    const quint64 width = be32(bytes, offset + 16);
    const quint64 height = be32(bytes, offset + 20);
    const quint64 bits =
        quint8(bytes[qsizetype(offset + 24)]) * pngChannels(quint8(bytes[qsizetype(offset + 25)]));
    if (width == 0 || height == 0 || bits == 0 ||
        1 + (width * bits + 7) / 8 > size * maxInflation / height)
        invalidIcon();
}

// A bitmap image is stored uncompressed: its header, colour table, colour rows and mask rows
// must all lie inside the entry, which bounds what Qt allocates for it by the entry's size.
void checkDibImage(const QByteArray& bytes, quint64 offset, quint64 size) {
    if (size < dibHeaderSize || le32(bytes, offset) != dibHeaderSize)
        invalidIcon();
    const qint32 width = qint32(le32(bytes, offset + 4));
    const qint32 stackedHeight = qint32(le32(bytes, offset + 8));
    const quint16 bits = le16(bytes, offset + 14);
    const qint64 colours = dibColourCount(bits, le32(bytes, offset + 32));
    const quint64 rows = stackedHeight > 0 ? quint64(stackedHeight) / 2 : 0;
    if (width <= 0 || rows == 0 || !isDibBitCount(bits) || le32(bytes, offset + 16) != 0 ||
        colours < 0)
        invalidIcon();
    // Sides below 2^31 keep this below 2^64.
    const quint64 imageBytes =
        dibHeaderSize + quint64(colours) * 4 +
        rows * (dibStride(quint64(width), bits) + dibStride(quint64(width), 1));
    if (imageBytes > size)
        invalidIcon();
}

void checkIconImage(const QByteArray& bytes, quint64 offset, quint64 size) {
    if (bytes.mid(qsizetype(offset), pngSignature.size()) == pngSignature)
        checkPngImage(bytes, offset, size);
    else
        checkDibImage(bytes, offset, size);
}

void checkIconDirectory(const QByteArray& bytes) {
    if (!holds(bytes, 0, iconHeaderSize))
        throw EReadError();
    const quint16 reserved = le16(bytes, 0);
    const quint16 type = le16(bytes, 2);
    const quint16 count = le16(bytes, 4);
    if (reserved != 0 || type != 1 || count == 0)
        invalidIcon();
    const quint64 directoryEnd = iconHeaderSize + count * iconEntrySize;
    if (!holds(bytes, 0, directoryEnd))
        throw EReadError();
    for (quint64 entry = iconHeaderSize; entry < directoryEnd; entry += iconEntrySize) {
        const quint64 size = le32(bytes, entry + 8);
        const quint64 offset = le32(bytes, entry + 12);
        if (size == 0 || offset < directoryEnd || !holds(bytes, offset, size))
            invalidIcon();
        checkIconImage(bytes, offset, size);
    }
}

} // namespace

void TIcon::refuseTooLarge() const {
    invalidIcon();
}

void TIcon::LoadFromBytes(const QByteArray& bytes) {
    checkIconDirectory(bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    QList<QImage> images;
    for (int i = 0, n = reader.imageCount(); i < n; ++i) {
        QImage image = reader.jumpToImage(i) ? reader.read() : QImage();
        if (image.isNull())
            invalidIcon();
        images.append(std::move(image));
    }
    if (images.isEmpty())
        invalidIcon();
    m_images = std::move(images);
}

int TIcon::Width() const {
    return m_images.isEmpty() ? 0 : m_images.first().width();
}

int TIcon::Height() const {
    return m_images.isEmpty() ? 0 : m_images.first().height();
}

QIcon TIcon::toQIcon() const {
    QIcon icon;
    for (const QImage& image : m_images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}
