#include "Metafile.h"

#include "Exceptions.h"
#include "PictureBytes.h"

#include <QSize>
#include <QtGlobal>

#include <climits>

// Only a metafile's headers are read, for its size: nothing here plays its records back.

namespace {

[[noreturn]] void invalidMetafile() {
    throw EInvalidGraphic(Messages::invalidMetafile);
}

// A Windows metafile may start with a placeable header, the only place its size is given: key,
// handle, bounding box (left, top, right, bottom), units per inch, reserved, and a checksum
// that is the exclusive or of the ten 16-bit words before it.
constexpr quint32 placeableKey = 0x9AC6CDD7;
constexpr quint64 placeableSize = 22;
constexpr quint64 checksumOffset = 20;
constexpr int screenDpi = 96;

// Then the header every Windows metafile has: type (1 in memory, 2 on disk), its own size in
// 16-bit words, version, and the size of the whole metafile in words.
constexpr quint64 metaHeaderSize = 18;
constexpr quint16 metaHeaderWords = 9;

// An enhanced metafile starts with its header record: type 1, record size, bounds, frame,
// signature, version and the size of the whole metafile in bytes.
constexpr quint64 enhancedHeaderSize = 88;
constexpr quint32 enhancedSignature = 0x464D4520; // " EMF"

void checkMetaHeader(const QByteArray& bytes, quint64 at) {
    if (!holds(bytes, at, metaHeaderSize))
        throw EReadError();
    const quint16 type = le16(bytes, at);
    const quint16 version = le16(bytes, at + 4);
    const quint64 size = quint64(le32(bytes, at + 6)) * 2;
    if ((type != 1 && type != 2) || le16(bytes, at + 2) != metaHeaderWords ||
        (version != 0x100 && version != 0x300) || size < metaHeaderSize || !holds(bytes, at, size))
        invalidMetafile();
}

quint16 placeableChecksum(const QByteArray& bytes) {
    quint16 sum = 0;
    for (quint64 at = 0; at < checksumOffset; at += 2)
        sum ^= le16(bytes, at);
    return sum;
}

// A box given right to left or bottom to top still measures the picture.
int placeableSide(const QByteArray& bytes, quint64 from, quint64 to, quint16 unitsPerInch) {
    const int units = qAbs(int(qint16(le16(bytes, to))) - int(qint16(le16(bytes, from))));
    return units * screenDpi / unitsPerInch;
}

// A plain Windows metafile does not know its size: it loads as 0 x 0.
QSize windowsMetafileSize(const QByteArray& bytes) {
    if (!holds(bytes, 0, 4) || le32(bytes, 0) != placeableKey) {
        checkMetaHeader(bytes, 0);
        return QSize(0, 0);
    }
    if (!holds(bytes, 0, placeableSize))
        throw EReadError();
    const quint16 unitsPerInch = le16(bytes, 14);
    if (unitsPerInch == 0 || le16(bytes, checksumOffset) != placeableChecksum(bytes))
        invalidMetafile();
    checkMetaHeader(bytes, placeableSize);
    return QSize(placeableSide(bytes, 6, 10, unitsPerInch),
                 placeableSide(bytes, 8, 12, unitsPerInch));
}

// The bounds are the smallest rectangle, in the reference device's pixels and including both
// edges, that holds the picture; an empty picture has them the wrong way round.
int boundsSide(const QByteArray& bytes, quint64 from, quint64 to) {
    const qint64 side = qint64(qint32(le32(bytes, to))) - qint32(le32(bytes, from)) + 1;
    if (side > INT_MAX)
        invalidMetafile();
    return int(qMax<qint64>(side, 0));
}

QSize enhancedMetafileSize(const QByteArray& bytes) {
    if (!holds(bytes, 0, enhancedHeaderSize))
        throw EReadError();
    const quint32 recordSize = le32(bytes, 4);
    const quint32 totalSize = le32(bytes, 48);
    if (le32(bytes, 0) != 1 || recordSize < enhancedHeaderSize || totalSize < recordSize ||
        le32(bytes, 40) != enhancedSignature || !holds(bytes, 0, totalSize))
        invalidMetafile();
    return QSize(boundsSide(bytes, 8, 16), boundsSide(bytes, 12, 20));
}

} // namespace

void TMetafile::refuseTooLarge() const {
    invalidMetafile();
}

void TMetafile::LoadFromBytes(const QByteArray& bytes) {
    const QSize size = m_enhanced ? enhancedMetafileSize(bytes) : windowsMetafileSize(bytes);
    m_width = size.width();
    m_height = size.height();
}
