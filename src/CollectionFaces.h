#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QPair>
#include <ft2build.h>
#include FT_FREETYPE_H

// The faces of font collections (several faces in one file, as the CJK fonts' .ttc files), each
// opened by FreeType over one mapping of its file that all its faces share. Opened by name, as
// cairo opens them, each face maps the file again, and the pages cairo reads through each mapping
// (a whole CFF table of 20 MB for every face of a CJK collection) count again in the process's
// memory.
class CollectionFaces {
public:
    // The face at an index of a file, opened once and kept for the process's life: cairo's caches
    // of fonts outlive a sheet and go on pointing at the faces they were made from. Null when
    // the file cannot be mapped or FreeType cannot open the face.
    FT_Face face(const QByteArray& file, int index);
    // Gives back the pages of the files read so far, which are read from the files again when
    // needed: a sheet calls it once a part is written.
    void releasePages();

private:
    struct Mapping {
        void* data = nullptr;
        size_t size = 0;
    };
    Mapping mapping(const QByteArray& file);

    QMutex m_mutex;
    FT_Library m_library = nullptr;
    QHash<QByteArray, Mapping> m_files;
    QHash<QPair<QByteArray, int>, FT_Face> m_faces;
};

// The collections' faces of the process.
CollectionFaces& collectionFaces();
