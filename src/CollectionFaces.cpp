/*
 * Maps each collection file once, read-only and private, and opens FreeType faces over that shared
 * mapping. The mappings are cached by file and the faces by file and index, for the process's
 * life. face() takes the mutex before calling mapping(), which relies on that lock being held.
 * releasePages() takes the same lock and drops the mapped pages while keeping the mappings.
 */
#include "CollectionFaces.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CollectionFaces::Mapping CollectionFaces::mapping(const QByteArray& file) {
    // Only successful mappings are cached, so a file that could not be mapped is tried again when
    // another index of it is asked for.
    if (const auto known = m_files.constFind(file); known != m_files.constEnd())
        return *known;
    Mapping mapped;
    const int descriptor = open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return mapped;
    struct stat status;
    // An empty file is not mapped, since mmap refuses a length of zero; the mapping then stays
    // null.
    if (fstat(descriptor, &status) == 0 && status.st_size > 0) {
        void* data = mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (data != MAP_FAILED)
            mapped = {data, size_t(status.st_size)};
    }
    // The descriptor can be closed once mapped: the mapping stays valid without it.
    close(descriptor);
    if (mapped.data)
        m_files.insert(file, mapped);
    return mapped;
}

FT_Face CollectionFaces::face(const QByteArray& file, int index) {
    const QMutexLocker locked(&m_mutex);
    const QPair<QByteArray, int> key{file, index};
    if (const auto known = m_faces.constFind(key); known != m_faces.constEnd())
        return *known;
    if (!m_library && FT_Init_FreeType(&m_library) != 0)
        return nullptr;
    const Mapping mapped = mapping(file);
    FT_Face face = nullptr;
    if (mapped.data && FT_New_Memory_Face(m_library, static_cast<const FT_Byte*>(mapped.data),
                                          FT_Long(mapped.size), index, &face) != 0)
        face = nullptr;
    // A null face is cached too, so a face FreeType refused is not tried again for the same file
    // and index.
    m_faces.insert(key, face);
    return face;
}

void CollectionFaces::releasePages() {
    const QMutexLocker locked(&m_mutex);
    // On a private read-only mapping, MADV_DONTNEED drops the pages; later reads fault them in
    // from the file again, so the open faces stay usable.
    for (const Mapping& mapped : std::as_const(m_files))
        madvise(mapped.data, mapped.size, MADV_DONTNEED);
}

CollectionFaces& collectionFaces() {
    // Never destroyed: cairo may hold the faces until the process ends.
    static CollectionFaces* const faces = new CollectionFaces;
    return *faces;
}
