#include "WebFontUnpacking.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// Any bytes unpacked as a WOFF and as a WOFF 2 file, as the reading of an opened web font unpacks
// it: any crash, sanitizer report, or unpacked file that is not an sfnt is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QTemporaryDir folder;
    static const QByteArray input = QFile::encodeName(folder.filePath(QStringLiteral("input")));
    static const QByteArray output = QFile::encodeName(folder.filePath(QStringLiteral("output")));
    QFile file(QFile::decodeName(input));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        __builtin_trap();
    file.close();
    for (const WebFont kind : {WebFont::Woff, WebFont::Woff2}) {
        if (!unpackWebFont(kind, input, output))
            continue;
        QFile unpacked(QFile::decodeName(output));
        if (!unpacked.open(QIODevice::ReadOnly))
            __builtin_trap();
        const QByteArray start = unpacked.read(4);
        if (start != QByteArray("\0\1\0\0", 4) && start != "OTTO" && start != "true" &&
            start != "ttcf")
            __builtin_trap();
        unpacked.close();
        QFile::remove(QFile::decodeName(output));
    }
    return 0;
}
