/*
 * Reads line metrics and fixed pitch from font files, opening each file only for the one read.
 * Line metrics are kept in a process-wide table by path and face index, stamped with the file's
 * modification time and size. A call reuses an entry only while a fresh stat still matches that
 * stamp; otherwise it reads the file again.
 */
#include "FontFiles.h"

#include "FileFontBytes.h"
#include "HashedKey.h"

#include <QHash>
#include <fcntl.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

namespace {

struct FileStamp {
    qint64 modifiedNs = 0;
    qint64 size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Folds seconds and nanoseconds into one count, so a change within the same second still alters
// the stamp.
FileStamp stampOf(const struct stat& status) {
    return {qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
            qint64(status.st_size)};
}

struct FaceKey {
    QByteArray path;
    int faceIndex;
    friend bool operator==(const FaceKey&, const FaceKey&) = default;
};

size_t qHash(const FaceKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.path, key.faceIndex);
}

struct ReadFace {
    FileStamp stamp;
    std::optional<FontLineMetrics> metrics;
};

// What read(bytes, status) gives of a regular font file; empty when it cannot be opened.
template <typename Read,
          typename Result = std::invoke_result_t<Read, FontBytes&, const struct stat&>>
std::optional<Result> readFontFile(const QByteArray& path, Read read) {
    const int descriptor = open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    // A few hundred bytes are read: without this, the first start after boot reads ahead
    // kilobytes of every font from disk.
    posix_fadvise(descriptor, 0, 0, POSIX_FADV_RANDOM);
    struct stat status {};
    std::optional<Result> result;
    // A directory or other non-regular file yields an empty result, just as a failed open does.
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        FileFontBytes bytes(descriptor, quint64(status.st_size));
        result = read(bytes, status);
    }
    close(descriptor);
    return result;
}

std::optional<ReadFace> readFace(const QByteArray& path, int faceIndex) {
    return readFontFile(path, [&](FontBytes& bytes, const struct stat& status) {
        return ReadFace{stampOf(status), readFontMetrics(bytes, faceIndex)};
    });
}

std::optional<FileStamp> currentStamp(const QByteArray& path) {
    struct stat status {};
    if (stat(path.constData(), &status) != 0)
        return {};
    return stampOf(status);
}

} // namespace

namespace {

QHash<HashedKey<FaceKey>, ReadFace>& readFaces() {
    static QHash<HashedKey<FaceKey>, ReadFace> faces;
    return faces;
}

} // namespace

void expectFontFaces(qsizetype count) {
    readFaces().reserve(count);
}

std::optional<FontLineMetrics> fontFileLineMetrics(const QByteArray& path, int faceIndex) {
    QHash<HashedKey<FaceKey>, ReadFace>& cache = readFaces();
    HashedKey key(FaceKey{path, faceIndex});
    const auto cached = cache.constFind(key);
    // A failed stat gives an empty stamp, which never equals a cached one, so the file is read
    // again.
    if (cached != cache.constEnd() && currentStamp(path) == cached->stamp)
        return cached->metrics;
    const std::optional<ReadFace> read = readFace(path, faceIndex);
    // An unreadable file drops its entry, so a stale result is not kept for it.
    if (!read) {
        cache.remove(key);
        return {};
    }
    // Also caches empty metrics, so a readable file that Qt must measure itself is not parsed
    // again until it changes.
    cache.insert(std::move(key), *read);
    return read->metrics;
}

std::optional<bool> fontFileFixedPitch(const QByteArray& path, int faceIndex) {
    return readFontFile(path, [&](FontBytes& bytes,
                                  const struct stat&) { return readFixedPitch(bytes, faceIndex); })
        .value_or(std::nullopt);
}
