#include "UserFontInstall.h"

#include "Exceptions.h"
#include "RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

// Files are compared and copied a piece of this size at a time.
constexpr qint64 pieceBytes = 1 << 16;

QString cannotWriteInFolder(const QString& folder, int error) {
    return QStringLiteral("Impossible d'écrire dans le dossier %1 : %2")
        .arg(folder, Messages::reasonOf(error));
}

// A font file of the folder, that may hold the same bytes as one to install.
struct FolderFile {
    QString path;
    qint64 size;
};

// The files fontconfig reads in the folder and its subfolders: those of hidden names (a copy
// still being written among them) and what is not a regular file are passed over, as it does.
QList<FolderFile> fontFilesIn(const QString& folder) {
    QList<FolderFile> files;
    QDirIterator entries(folder, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        files.append({entries.filePath(), entries.fileInfo().size()});
    }
    return files;
}

// Whether the other file holds the very bytes of the source, read a piece at a time from both.
bool sameBytes(QFile& source, const QString& other) {
    QFile candidate;
    try {
        openRegularFile(other, candidate);
    } catch (const EFOpenError&) {
        return false;
    }
    if (!source.seek(0))
        return false;
    for (;;) {
        const QByteArray piece = source.read(pieceBytes);
        if (piece != candidate.read(pieceBytes))
            return false;
        if (piece.isEmpty())
            return source.error() == QFileDevice::NoError &&
                   candidate.error() == QFileDevice::NoError;
    }
}

// Whether a file of the folder holds the source's bytes: only those of its size are read.
bool alreadyHeld(const QList<FolderFile>& held, QFile& source, qint64 size) {
    return std::any_of(held.begin(), held.end(), [&](const FolderFile& file) {
        return file.size == size && sameBytes(source, file.path);
    });
}

// A copy being written into the folder under a hidden name, removed unless it was put in place.
class PendingCopy {
public:
    explicit PendingCopy(const QString& folder) : m_folder(folder) {
        const QByteArray stem = QFile::encodeName(folder) + "/.glyphora-";
        do {
            m_name = stem + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
            m_descriptor =
                ::open(m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (m_descriptor < 0 && errno == EEXIST);
        if (m_descriptor < 0)
            fail();
    }
    ~PendingCopy() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        if (!m_placed)
            ::unlink(m_name.constData());
    }
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;

    void write(const QByteArray& bytes) {
        for (qsizetype written = 0; written < bytes.size();) {
            const ssize_t count =
                ::write(m_descriptor, bytes.constData() + written, size_t(bytes.size() - written));
            if (count >= 0)
                written += count;
            else if (errno != EINTR)
                fail();
        }
    }

    // Flushed to the disk before it gets its name, so that no cut-short font ever bears one (a
    // full disk or a network folder may only tell it then).
    void finish() {
        const int descriptor = std::exchange(m_descriptor, -1);
        if (::fsync(descriptor) != 0) {
            const int error = errno;
            ::close(descriptor);
            fail(error);
        }
        if (::close(descriptor) != 0)
            fail();
    }

    // Gives the copy the name, or the first of "Name-2.ext", "Name-3.ext"... that no file of the
    // folder bears, never replacing one even if another program makes it meanwhile.
    QString place(const QString& fileName) {
        const qsizetype dot = fileName.lastIndexOf(u'.');
        const QString stem = dot > 0 ? fileName.first(dot) : fileName;
        const QString extension = dot > 0 ? fileName.sliced(dot) : QString();
        for (int number = 1;; ++number) {
            const QString path =
                m_folder + u'/' +
                (number == 1 ? fileName
                             : QStringLiteral("%1-%2%3").arg(stem).arg(number).arg(extension));
            if (putInPlace(QFile::encodeName(path))) {
                m_placed = true;
                return path;
            }
            if (errno != EEXIST)
                fail();
        }
    }

private:
    bool putInPlace(const QByteArray& path) const {
        if (::renameat2(AT_FDCWD, m_name.constData(), AT_FDCWD, path.constData(),
                        RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // Network folders (and old kernels) refuse the flag: a second link is just as safe, and
        // the hidden name goes.
        if (::link(m_name.constData(), path.constData()) != 0)
            return false;
        ::unlink(m_name.constData());
        return true;
    }

    [[noreturn]] void fail(int error = errno) const {
        throw Exception(cannotWriteInFolder(m_folder, error));
    }

    QString m_folder;
    QByteArray m_name;
    int m_descriptor = -1;
    bool m_placed = false;
};

// fontconfig passes over files of hidden names: the copy of one goes without its leading dots.
QString visibleName(QString fileName) {
    while (fileName.startsWith(u'.'))
        fileName.remove(0, 1);
    return fileName;
}

// Copies the source into the folder and returns the copy's path.
QString copyInto(const QString& folder, QFile& source, const QString& sourcePath) {
    PendingCopy copy(folder);
    if (!source.seek(0))
        throw EFOpenError(sourcePath);
    for (;;) {
        const QByteArray piece = source.read(pieceBytes);
        if (source.error() != QFileDevice::NoError)
            throw EFOpenError(sourcePath);
        if (piece.isEmpty())
            break;
        copy.write(piece);
    }
    copy.finish();
    return copy.place(visibleName(QFileInfo(sourcePath).fileName()));
}

// Removes what the call had put in place, so that nothing of it stays.
void removeCopies(FontInstallation& installation) {
    for (const QString& copy : std::as_const(installation.copied))
        if (::unlink(QFile::encodeName(copy).constData()) != 0)
            installation.problems.append(
                {copy, QStringLiteral("Impossible de retirer le fichier %1 : %2")
                           .arg(copy, Messages::reasonOf(errno))});
    installation.copied.clear();
}

// Writes fontconfig's cache of the folder anew, with the configuration every other program of
// the user loads (not the program's own, which may hold more), so that their next listing finds
// the new files at once.
void refreshFontconfigCache(const QString& folder) {
    FcConfig* configuration = FcInitLoadConfig();
    if (!configuration)
        return;
    const QByteArray path = QFile::encodeName(folder);
    if (FcCache* cache = FcDirCacheRead(reinterpret_cast<const FcChar8*>(path.constData()), FcTrue,
                                        configuration))
        FcDirCacheUnload(cache);
    FcConfigDestroy(configuration);
}

} // namespace

QString userFontFolder() {
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // A value that is empty or relative is to be ignored, the XDG base directory rules say.
    const QString base = QDir::isAbsolutePath(dataHome)
                             ? dataHome
                             : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/fonts"));
}

FontInstallation installForUser(const QStringList& files) {
    FontInstallation installation;
    const QString folder = userFontFolder();
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error) {
        installation.problems.append(
            {folder, QStringLiteral("Impossible de créer le dossier %1 : %2")
                         .arg(folder, Messages::reasonOf(error.value()))});
        return installation;
    }
    QList<FolderFile> held = fontFilesIn(folder);
    for (const QString& file : files) {
        try {
            QFile source;
            const auto size = qint64(openRegularFile(file, source));
            if (alreadyHeld(held, source, size)) {
                installation.alreadyThere.append(file);
                continue;
            }
            const QString copy = copyInto(folder, source, file);
            installation.copied.append(copy);
            held.append({copy, size});
        } catch (const Exception& failure) {
            installation.problems.append({file, failure.message()});
        }
    }
    if (!installation.problems.isEmpty())
        removeCopies(installation);
    if (!installation.copied.isEmpty())
        refreshFontconfigCache(folder);
    return installation;
}
