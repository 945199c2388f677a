#include "FontFileScan.h"

#include "FileFontBytes.h"
#include "WebFontUnpacking.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fontconfig/fcfreetype.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace reason {
const QString missing = QStringLiteral("fichier introuvable");
const QString denied = QStringLiteral("accès refusé");
const QString linkLoop = QStringLiteral("liens symboliques en boucle");
const QString nameTooLong = QStringLiteral("chemin trop long");
const QString unreadable = QStringLiteral("lecture impossible");
const QString notRegular = QStringLiteral("ce n'est pas un fichier ordinaire");
const QString empty = QStringLiteral("fichier vide");
const QString notFont = QStringLiteral("ce n'est pas une police");
const QString cutShort = QStringLiteral("police tronquée ou endommagée");
} // namespace reason

const QString& reasonFor(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return reason::missing;
    case EACCES:
    case EPERM:
        return reason::denied;
    case ELOOP:
        return reason::linkLoop;
    case ENAMETOOLONG:
        return reason::nameTooLong;
    default:
        return reason::unreadable;
    }
}

// The endings of the font files FreeType reads, so that a folder's font that fails is told while
// its other files pass unnoticed.
bool hasFontFileName(const QByteArray& name) {
    static const std::array<QByteArray, 12> endings{".ttf",  ".otf",    ".ttc", ".otc",
                                                    ".woff", ".woff2",  ".pfb", ".pfa",
                                                    ".pcf",  ".pcf.gz", ".bdf", ".dfont"};
    const QByteArray lower = name.toLower();
    return std::any_of(endings.begin(), endings.end(),
                       [&](const QByteArray& ending) { return lower.endsWith(ending); });
}

// A WOFF or WOFF 2 file: an sfnt compressed, which FreeType unpacks whole and refuses when cut
// short.
std::optional<WebFont> webFontIn(FontBytes& bytes) {
    const uchar* start = bytes.read(0, 4);
    return start ? webFontOf(start) : std::nullopt;
}

// A file or folder as the file system knows it, whatever path reaches it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

size_t qHash(const FileIdentity& identity, size_t seed = 0) {
    return qHashMulti(seed, quint64(identity.device), quint64(identity.inode));
}

FileIdentity identityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino};
}

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor() {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// An entry of a folder, and whether the folder's listing tells it is a regular file itself (not a
// link), which spares looking it up before it is opened.
struct FolderEntry {
    QByteArray name;
    bool regularFile = false;
    friend bool operator<(const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; }
};

// A folder's entries other than itself and its parent, in the byte order of their names (as
// fontconfig reads a folder), or the error that kept it from being read.
struct FolderListing {
    QList<FolderEntry> entries;
    int error = 0;
};

FolderListing listFolder(const QByteArray& path) {
    FolderListing listing;
    DIR* folder = ::opendir(path.constData());
    if (!folder) {
        listing.error = errno;
        return listing;
    }
    for (;;) {
        // The end of the listing and a failure to read it on differ only by errno.
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (!entry) {
            listing.error = errno;
            break;
        }
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            listing.entries.append({name, entry->d_type == DT_REG});
    }
    ::closedir(folder);
    std::sort(listing.entries.begin(), listing.entries.end());
    return listing;
}

// How the user came to a path: named it, or found it in a folder (where only the files named as
// fonts are worth a word when they fail).
enum class Reached { Named, InFolder };

// How often the caller hears of the reading.
constexpr qint64 progressIntervalMs = 50;

class FontFileScanner {
public:
    // Every named path is found from the start.
    FontFileScanner(qsizetype named, const FontScanProgress& progress)
        : m_progress(progress), m_found(named) {
        m_scan.faces.reset(FcFontSetCreate());
        m_clock.start();
    }

    void scanNamed(const QString& path) {
        const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        scanPath(QFile::encodeName(absolute), Reached::Named);
    }

    bool stopped() const { return m_scan.cancelled; }
    FontFileScan take() { return std::move(m_scan); }

private:
    // One path the user named or a folder listed: counted as read once it is done, whatever it
    // turned out to be.
    void scanPath(const QByteArray& path, Reached reached, bool listedAsRegularFile = false) {
        struct stat status {};
        if (listedAsRegularFile)
            readFile(path, reached);
        else if (::stat(path.constData(), &status) != 0)
            failedToReach(path, errno, reached);
        else if (S_ISDIR(status.st_mode))
            scanFolder(path, status);
        else if (S_ISREG(status.st_mode))
            readFile(path, reached);
        else
            fail(path, reason::notRegular, reached);
        ++m_read;
        report();
    }

    // A link to nothing in a folder is passed over like any file that is no font; an entry that
    // went between the listing and its reading is told.
    void failedToReach(const QByteArray& path, int error, Reached reached) {
        struct stat link {};
        if (reached == Reached::InFolder && error == ENOENT && ::lstat(path.constData(), &link))
            addProblem(path, reason::missing);
        else
            fail(path, reasonFor(error), reached);
    }

    void scanFolder(const QByteArray& path, const struct stat& status) {
        if (m_seenFolders.contains(identityOf(status)))
            return;
        m_seenFolders.insert(identityOf(status));
        const FolderListing listing = listFolder(path);
        if (listing.error) {
            addProblem(path, reasonFor(listing.error));
            return;
        }
        m_found += listing.entries.size();
        const QByteArray prefix = path.endsWith('/') ? path : path + '/';
        for (qsizetype i = 0; i < listing.entries.size() && !stopped(); ++i)
            scanPath(prefix + listing.entries[i].name, Reached::InFolder,
                     listing.entries[i].regularFile);
    }

    // Opened without waiting and told by what it is once open, so that a pipe or a device put in
    // its place since it was listed or looked at is not read; FreeType opens it again by its path.
    void readFile(const QByteArray& path, Reached reached) {
        const Descriptor file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
            failedToReach(path, errno, reached);
            return;
        }
        if (!S_ISREG(status.st_mode)) {
            fail(path, reason::notRegular, reached);
            return;
        }
        if (m_seenFiles.contains(identityOf(status)))
            return;
        m_seenFiles.insert(identityOf(status));
        if (status.st_size == 0) {
            fail(path, reason::empty, reached);
            return;
        }
        FileFontBytes bytes(file.get(), quint64(status.st_size));
        const SfntLayout layout = sfntLayout(bytes);
        if (layout == SfntLayout::CutShort) {
            fail(path, reason::cutShort, reached);
            return;
        }
        const std::optional<WebFont> webFont = webFontIn(bytes);
        const QByteArray read = webFont ? unpacked(*webFont, path) : path;
        FcFontSet* faces = m_scan.faces.get();
        const int before = faces->nfont;
        FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(read.constData()), -1, nullptr, nullptr,
                           faces);
        // A file laid out as an sfnt, or a web font, in which FreeType finds no face is a damaged
        // font; one that lost its last name meanwhile, a file removed before FreeType came to it.
        if (faces->nfont > before) {
            m_scan.files.append(QFile::decodeName(path));
            if (read != path)
                m_scan.webFontsByUnpacked.insert(QFile::decodeName(read), QFile::decodeName(path));
        } else if (::fstat(file.get(), &status) == 0 && status.st_nlink == 0)
            addProblem(path, reason::missing);
        else
            fail(path, layout == SfntLayout::Whole || webFont ? reason::cutShort : reason::notFont,
                 reached);
    }

    // The sfnt file unpacked from a web font, in the reading's folder for them; the web font
    // itself when it cannot be unpacked (FreeType may still read it, for the rows).
    QByteArray unpacked(WebFont kind, const QByteArray& path) {
        if (!m_scan.unpackedFolder)
            m_scan.unpackedFolder = std::make_shared<const QTemporaryDir>(
                QDir::temp().filePath(QStringLiteral("glyphora-polices-web-XXXXXX")));
        if (!m_scan.unpackedFolder->isValid())
            return path;
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        const QByteArray unpackedPath = QFile::encodeName(m_scan.unpackedFolder->path()) + '/' +
                                        QByteArray::number(m_scan.webFontsByUnpacked.size() + 1) +
                                        '-' + name + ".sfnt";
        return unpackWebFont(kind, path, unpackedPath) ? unpackedPath : path;
    }

    void fail(const QByteArray& path, const QString& why, Reached reached) {
        if (reached == Reached::Named || hasFontFileName(path.mid(path.lastIndexOf('/') + 1)))
            addProblem(path, why);
    }

    void addProblem(const QByteArray& path, const QString& why) {
        m_scan.problems.append({QFile::decodeName(path), why});
    }

    // At the first path read, then now and then: asking the time is cheaper than the caller's
    // answer.
    void report() {
        if (!m_progress || stopped())
            return;
        if (m_reported && m_clock.elapsed() < progressIntervalMs)
            return;
        m_reported = true;
        m_clock.restart();
        if (!m_progress(m_read, m_found))
            m_scan.cancelled = true;
    }

    const FontScanProgress& m_progress;
    qsizetype m_found;
    FontFileScan m_scan;
    QSet<FileIdentity> m_seenFiles;
    QSet<FileIdentity> m_seenFolders;
    qsizetype m_read = 0;
    QElapsedTimer m_clock;
    bool m_reported = false;
};

} // namespace

FontFileScan scanFontFiles(const QStringList& paths, const FontScanProgress& progress) {
    FontFileScanner scanner(paths.size(), progress);
    for (const QString& path : paths) {
        if (scanner.stopped())
            break;
        scanner.scanNamed(path);
    }
    return scanner.take();
}
