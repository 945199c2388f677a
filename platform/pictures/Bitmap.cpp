#include "Bitmap.h"

#include "Exceptions.h"
#include "PictureBytes.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

// A bitmap file: the 14-byte file header ("BM", file size, reserved, offset of the pixels), an
// info header whose first field is its own size, bit-field masks or a colour table, then the
// pixels. Everything the file claims is checked here, so that Qt's reader, which trusts the
// header, is only ever given what the bytes can back.

namespace {

constexpr quint64 fileHeaderSize = 14;
constexpr quint32 coreHeaderSize = 12;
constexpr quint32 infoHeaderSize = 40;
constexpr quint32 v2HeaderSize = 52;
constexpr quint32 v3HeaderSize = 56;
constexpr quint32 v4HeaderSize = 108;
constexpr quint32 v5HeaderSize = 124;
constexpr quint64 maskBytes = 12;

enum Compression : quint32 { rgb = 0, rle8 = 1, rle4 = 2, bitFields = 3 };

// The decoded image is bounded even where the file cannot bound it: run-length data may skip
// whole rows, so a few bytes can describe a large picture. The bound is the one Qt's image reader
// sets for a bitmap of any depth: 128 MiB counted at four bytes a pixel.
constexpr quint64 maxPixels = 128ull * 1024 * 1024 / 4;

struct Header {
    quint32 size = 0;
    qint64 width = 0;
    qint64 height = 0; // negative for rows stored top to bottom
    quint16 planes = 0;
    quint16 bits = 0;
    quint32 compression = rgb;
    quint32 coloursUsed = 0;
    quint64 pixelOffset = 0;
};

[[noreturn]] void invalidBitmap() {
    throw EInvalidGraphic(Messages::invalidBitmap);
}

bool isKnownHeaderSize(quint32 size) {
    return size == coreHeaderSize || size == infoHeaderSize || size == v2HeaderSize ||
           size == v3HeaderSize || size == v4HeaderSize || size == v5HeaderSize;
}

// Checks the file header and that the info header it is followed by is whole; returns its size.
quint32 infoHeaderSizeOf(const QByteArray& bytes) {
    if (!holds(bytes, 0, fileHeaderSize))
        throw EReadError();
    if (!bytes.startsWith("BM"))
        invalidBitmap();
    if (!holds(bytes, fileHeaderSize, 4))
        throw EReadError();
    const quint32 size = le32(bytes, fileHeaderSize);
    if (!isKnownHeaderSize(size))
        invalidBitmap();
    if (!holds(bytes, fileHeaderSize, size))
        throw EReadError();
    return size;
}

Header readHeader(const QByteArray& bytes) {
    Header header;
    header.size = infoHeaderSizeOf(bytes);
    header.pixelOffset = le32(bytes, 10);
    const quint64 at = fileHeaderSize + 4;
    if (header.size == coreHeaderSize) {
        // Qt reads the old header's sides as signed 16-bit numbers: take them as it will.
        header.width = qint16(le16(bytes, at));
        header.height = qint16(le16(bytes, at + 2));
        header.planes = le16(bytes, at + 4);
        header.bits = le16(bytes, at + 6);
        return header;
    }
    header.width = qint32(le32(bytes, at));
    header.height = qint32(le32(bytes, at + 4));
    header.planes = le16(bytes, at + 8);
    header.bits = le16(bytes, at + 10);
    header.compression = le32(bytes, at + 12);
    header.coloursUsed = le32(bytes, at + 28);
    return header;
}

// Run lengths come in 4- and 8-bit kinds, bit fields describe 16- and 32-bit pixels, and a
// compressed bitmap is always stored bottom to top.
bool isKnownCompression(const Header& header) {
    switch (header.compression) {
    case rgb:
        return true;
    case rle8:
        return header.bits == 8 && header.height > 0;
    case rle4:
        return header.bits == 4 && header.height > 0;
    case bitFields:
        return header.bits == 16 || header.bits == 32;
    default:
        return false;
    }
}

bool isRunLength(const Header& header) {
    return header.compression == rle8 || header.compression == rle4;
}

void checkFields(const Header& header) {
    if (header.width <= 0 || header.height == 0 || header.planes != 1 ||
        !isDibBitCount(header.bits) || !isKnownCompression(header) ||
        dibColourCount(header.bits, header.coloursUsed) < 0)
        invalidBitmap();
}

// A 40-byte header is followed by the masks of a bit-field bitmap; the later headers hold them.
quint64 tableEnd(const Header& header) {
    const quint64 masks =
        header.size == infoHeaderSize && header.compression == bitFields ? maskBytes : 0;
    const quint64 entryBytes = header.size == coreHeaderSize ? 3 : 4;
    const quint64 colours = quint64(dibColourCount(header.bits, header.coloursUsed));
    return fileHeaderSize + header.size + masks + colours * entryBytes;
}

void checkPixels(const QByteArray& bytes, const Header& header) {
    const quint64 tableEnds = tableEnd(header);
    if (!holds(bytes, 0, tableEnds))
        throw EReadError();
    if (header.pixelOffset < tableEnds || header.pixelOffset >= quint64(bytes.size()))
        invalidBitmap();
    const quint64 width = quint64(header.width);
    const quint64 rows = quint64(qAbs(header.height));
    // Sides below 2^31 keep the pixel count in range, and the count keeps the byte count after it.
    if (width * rows > maxPixels)
        invalidBitmap();
    if (!isRunLength(header) &&
        !holds(bytes, header.pixelOffset, dibStride(width, header.bits) * rows))
        invalidBitmap();
}

// Qt knows the 40-, 108- and 124-byte headers but takes a 52- or 56-byte one for the old 12-byte
// kind. Those two are the 40-byte header followed by colour masks, just where a 40-byte header
// keeps the masks of a bit-field bitmap; a bitmap of any other kind does without them.
QByteArray withHeaderQtReads(const QByteArray& bytes, const Header& header) {
    if (header.size != v2HeaderSize && header.size != v3HeaderSize)
        return bytes;
    QByteArray copy = bytes;
    if (header.compression != bitFields) {
        const quint32 extra = header.size - infoHeaderSize;
        copy.remove(qsizetype(fileHeaderSize + infoHeaderSize), extra);
        qToLittleEndian<quint32>(quint32(header.pixelOffset) - extra, copy.data() + 10);
    }
    qToLittleEndian<quint32>(infoHeaderSize, copy.data() + fileHeaderSize);
    return copy;
}

// Qt's reader leaves the pixels that run-length codes skip (the rest of a row, a jump, the rows
// after the end code) holding whatever the memory held before. Given a picture of the size and
// format it decodes into, it fills that one in place: cleared beforehand, skipped pixels show the
// first colour of the table.
QImage decode(const QByteArray& bytes, const Header& header) {
    QImage image;
    if (isRunLength(header)) {
        image = QImage(int(header.width), int(header.height), QImage::Format_Indexed8);
        image.fill(0);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    if (!reader.read(&image) || image.isNull())
        invalidBitmap();
    return image;
}

} // namespace

void TBitmap::refuseTooLarge() const {
    invalidBitmap();
}

void TBitmap::LoadFromBytes(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        m_image = QImage();
        return;
    }
    const Header header = readHeader(bytes);
    checkFields(header);
    checkPixels(bytes, header);
    m_image = decode(withHeaderQtReads(bytes, header), header);
}
