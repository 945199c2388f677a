/*
 * Answers FontBytes reads with pread, which leaves the descriptor's file position alone. Ranges
 * inside the first block come from a buffer read once; other ranges go into one reused buffer,
 * which is valid until the next read.
 */
#include "FileFontBytes.h"

#include <unistd.h>

const uchar* FileFontBytes::read(quint64 offset, quint64 length) {
    if (!contains(offset, length))
        return nullptr;
    if (offset + length <= m_firstBlockLength && readFirstBlock())
        return m_firstBlock.data() + offset;
    m_piece.resize(size_t(length));
    return readAt(offset, m_piece.data(), length) ? m_piece.data() : nullptr;
}

bool FileFontBytes::readAt(quint64 offset, uchar* into, quint64 length) const {
    quint64 done = 0;
    while (done < length) {
        const ssize_t count =
            pread(m_descriptor, into + done, size_t(length - done), off_t(offset + done));
        if (count <= 0)
            return false;
        done += quint64(count);
    }
    return true;
}

bool FileFontBytes::readFirstBlock() {
    if (m_firstBlock.empty()) {
        m_firstBlock.resize(size_t(m_firstBlockLength));
        if (!readAt(0, m_firstBlock.data(), m_firstBlockLength)) {
            // A failed read zeroes the length, so later reads go straight to pread instead of
            // retrying the block.
            m_firstBlockLength = 0;
            return false;
        }
    }
    return true;
}
