#pragma once

#include <QByteArray>
#include <ft2build.h>
#include FT_FREETYPE_H

// A face FreeType opens from a file, with a library of its own (FreeType's libraries are not
// shared between threads), both let go of together.
class FreeTypeFace {
public:
    FreeTypeFace(const QByteArray& path, FT_Long index) {
        if (FT_Init_FreeType(&m_library) != 0)
            m_library = nullptr;
        else if (FT_New_Face(m_library, path.constData(), index, &m_face) != 0)
            m_face = nullptr;
    }
    ~FreeTypeFace() {
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    // Null when the file gives no face there.
    FT_Face get() const { return m_face; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};
