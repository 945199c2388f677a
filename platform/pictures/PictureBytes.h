#pragma once

#include <QByteArray>
#include <QtEndian>

// Fixed-size fields of the picture formats and the layout of a device-independent bitmap, which
// both bitmap files and icon images use. A field is read only after holds() has said it lies
// inside the bytes.

inline bool holds(const QByteArray& bytes, quint64 offset, quint64 length) {
    const quint64 size = quint64(bytes.size());
    return offset <= size && length <= size - offset;
}

inline quint16 le16(const QByteArray& bytes, quint64 offset) {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

inline quint32 le32(const QByteArray& bytes, quint64 offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

inline quint32 be32(const QByteArray& bytes, quint64 offset) {
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

inline bool isDibBitCount(quint16 bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Rows of pixels are padded to a whole number of 32-bit words.
inline quint64 dibStride(quint64 width, quint64 bits) {
    return (width * bits + 31) / 32 * 4;
}

// A bitmap of up to 8 bits a pixel has a colour table: as many entries as it says it uses, or
// all 2^bits when it says 0. Returns -1 for a count that the bit count cannot index.
inline qint64 dibColourCount(quint16 bits, quint32 used) {
    if (bits > 8)
        return 0;
    const quint32 all = 1u << bits;
    if (used > all)
        return -1;
    return used ? used : all;
}
