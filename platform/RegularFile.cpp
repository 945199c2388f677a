/*
 * Opens outside files with POSIX calls, so that the file's kind is checked on the same descriptor
 * that is read. The descriptor is then handed to a QFile, which closes it.
 */
#include "RegularFile.h"

#include "Exceptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

quint64 openRegularFile(const QString& path, QFile& file) {
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw EFOpenError(path);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw EFOpenError(path);
    }
    return quint64(status.st_size);
}

std::optional<QByteArray> readRegularFile(const QString& path, quint64 maxBytes) {
    QFile file;
    if (openRegularFile(path, file) > maxBytes)
        return {};
    // One byte more than allowed tells a file that grew since it was measured.
    QByteArray bytes = file.read(qint64(maxBytes) + 1);
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(path);
    // Reading stops at maxBytes + 1. With a limit of 10, a file that grew to 11 bytes returns 11
    // and is refused.
    if (quint64(bytes.size()) > maxBytes)
        return {};
    return bytes;
}
