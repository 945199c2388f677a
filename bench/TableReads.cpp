#include "TableReads.h"

#include "QtFontFaces.h"

#include <QtEndian>
#include <array>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr quint32 tag(const char (&name)[5]) {
    return quint32(uchar(name[0])) << 24 | quint32(uchar(name[1])) << 16 |
           quint32(uchar(name[2])) << 8 | quint32(uchar(name[3]));
}

bool readAt(int descriptor, quint64 offset, void* buffer, size_t length) {
    return pread(descriptor, buffer, length, off_t(offset)) == ssize_t(length);
}

quint32 u32At(const uchar* bytes) {
    return qFromBigEndian<quint32>(bytes);
}

constexpr int maximumTables = 64;

// The directory of the face, then each wanted table, with one read each.
int readFaceTables(int descriptor, int faceIndex) {
    std::array<uchar, 16> header{};
    if (!readAt(descriptor, 0, header.data(), 12))
        return 0;
    quint64 directory = 0;
    if (u32At(header.data()) == tag("ttcf")) {
        const quint64 entry = 12 + 4 * quint64(faceIndex & 0xffff);
        if (!readAt(descriptor, entry, header.data(), 4))
            return 0;
        directory = u32At(header.data());
        if (!readAt(descriptor, directory, header.data(), 12))
            return 0;
    }
    // The directory is read into a buffer of its own size, and only fonts with more tables than
    // it holds (none that the benchmarks read) are cut short: nothing is sized by the file.
    const int tableCount = qMin<int>(qFromBigEndian<quint16>(header.data() + 4), maximumTables);
    std::array<uchar, maximumTables * 16> records{};
    if (!readAt(descriptor, directory + 12, records.data(), size_t(tableCount) * 16))
        return 0;
    int read = 0;
    std::array<uchar, 128> table{};
    for (int i = 0; i < tableCount; ++i) {
        const uchar* record = records.data() + i * 16;
        const quint32 name = u32At(record);
        if (name != tag("head") && name != tag("hhea") && name != tag("OS/2"))
            continue;
        const size_t length = qMin<size_t>(u32At(record + 12), table.size());
        read += readAt(descriptor, u32At(record + 8), table.data(), length) ? 1 : 0;
    }
    return read;
}

} // namespace

int readMetricTables(const QList<FontFaceFile>& faces) {
    int read = 0;
    for (const FontFaceFile& face : faces) {
        const int descriptor = open(face.path.constData(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        read += readFaceTables(descriptor, face.index);
        close(descriptor);
    }
    return read;
}
