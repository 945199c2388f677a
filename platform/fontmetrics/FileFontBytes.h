#pragma once

#include "FontTables.h"

#include <vector>

// An open font file read in small pieces: the few hundred bytes of tables that matter lie spread
// over files of up to tens of megabytes. The start of the file, which holds the table directory of
// nearly every font, is read once. The descriptor stays the caller's.
class FileFontBytes : public FontBytes {
public:
    FileFontBytes(int descriptor, quint64 size) : m_descriptor(descriptor), m_size(size) {}

    quint64 size() const override { return m_size; }
    const uchar* read(quint64 offset, quint64 length) override;

private:
    static constexpr quint64 firstBlockLength = 512;

    bool readAt(quint64 offset, uchar* into, quint64 length) const;
    bool readFirstBlock();

    int m_descriptor;
    quint64 m_size;
    quint64 m_firstBlockLength = qMin(m_size, firstBlockLength);
    std::vector<uchar> m_firstBlock;
    std::vector<uchar> m_piece;
};
