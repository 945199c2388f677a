#include "Graphic.h"

#include "Exceptions.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file opened without waiting (a pipe with no writer would block an ordinary open), then
// told by what it is, not by its name, so that nothing can stand in for it between the two.
int openRegularFile(const QString& path, quint64& size) {
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw EFOpenError(path);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw EFOpenError(path);
    }
    size = quint64(status.st_size);
    return descriptor;
}

} // namespace

void TGraphic::LoadFromFile(const QString& path) {
    quint64 size = 0;
    const int descriptor = openRegularFile(path, size);
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw EFOpenError(path);
    }
    if (size > maxFileBytes)
        refuseTooLarge();
    // One byte more than allowed tells a file that grew since it was measured.
    const QByteArray bytes = file.read(qint64(maxFileBytes) + 1);
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(path);
    if (quint64(bytes.size()) > maxFileBytes)
        refuseTooLarge();
    LoadFromBytes(bytes);
}
