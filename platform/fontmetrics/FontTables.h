#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// A scalable font's line metrics in font units, as Qt 6.4's FreeType engine gets them.
struct FontLineMetrics {
    enum class Scaling {
        // From the font's tables (the OS/2 typographic pair when the font asks for it with
        // USE_TYPO_METRICS, else the OS/2 Windows pair, else the horizontal header's pair),
        // scaled in Qt's own fixed-point arithmetic.
        QtTables,
        // From FreeType's size metrics (a Type 1 font's bounding box), which FreeType rounds
        // outwards to whole pixels.
        FreeTypeGrid
    };
    Scaling scaling = Scaling::QtTables;
    int unitsPerEm = 0;
    int ascent = 0;
    // Below the baseline, counted downwards.
    int descent = 0;
    friend bool operator==(const FontLineMetrics&, const FontLineMetrics&) = default;
};

// Where a font file's bytes come from. A read names the range it needs and is refused when the
// range does not lie inside the file, before anything is allocated for it.
class FontBytes {
public:
    virtual ~FontBytes() = default;
    virtual quint64 size() const = 0;
    // The bytes of [offset, offset + length), valid until the next read.
    virtual const uchar* read(quint64 offset, quint64 length) = 0;

    bool contains(quint64 offset, quint64 length) const {
        return offset <= size() && length <= size() - offset;
    }
};

// A font file image in memory.
class MemoryFontBytes : public FontBytes {
public:
    explicit MemoryFontBytes(const QByteArray& bytes) : m_bytes(bytes) {}
    quint64 size() const override { return quint64(m_bytes.size()); }
    const uchar* read(quint64 offset, quint64 length) override {
        if (!contains(offset, length))
            return nullptr;
        return reinterpret_cast<const uchar*>(m_bytes.constData()) + offset;
    }

private:
    const QByteArray& m_bytes;
};

// Where a table of a face lies in its file; always inside the file.
struct FontTableRange {
    quint64 offset = 0;
    quint64 length = 0;
};

// The table under `tag` ("name") of face faceIndex of an OpenType or TrueType font or a
// collection of them (fontconfig's index: the bits above 0xFFFF are ignored). Empty when the bytes
// are no such font, when the face or the table is missing, or when the table lies outside them.
std::optional<FontTableRange> findFaceTable(FontBytes& font, int faceIndex, const char (&tag)[5]);

// How the faces of an OpenType or TrueType font, or of a collection of them, lie in its bytes.
enum class SfntLayout {
    // The bytes start as no such font.
    NotSfnt,
    // Every face's table directory, and every table it lists, lies inside the bytes.
    Whole,
    // A collection's list of faces, a face's table directory or one of its tables reaches past
    // the end of the bytes, or a face's directory is no sfnt's: a file cut short, or damaged.
    // FreeType still opens many such files, dropping the tables it cannot reach, and fontconfig
    // lists their faces, which then fail when drawn.
    CutShort
};

SfntLayout sfntLayout(FontBytes& font);

// Reads the line metrics of face faceIndex of a font: an OpenType or TrueType font, a collection
// of them, or a Type 1 font. Empty when the bytes are no such font, when a piece of it lies outside
// them, or when Qt would not take the metrics from these tables (fonts with embedded bitmaps, no
// usable ascent and descent): the caller must then ask Qt itself.
std::optional<FontLineMetrics> readFontMetrics(FontBytes& font, int faceIndex);

// The same, from a whole font file in memory.
std::optional<FontLineMetrics> parseFontMetrics(const QByteArray& bytes, int faceIndex = 0);

// Whether face faceIndex of an OpenType or TrueType font (or a collection of them) says in its
// PostScript table that every glyph has the same width (isFixedPitch), as FreeType reads it. Empty
// when the bytes are no such font, a piece of it lies outside them, or the table is missing or
// shorter than its header.
std::optional<bool> readFixedPitch(FontBytes& font, int faceIndex);

// The same, from a whole font file in memory.
std::optional<bool> parseFixedPitch(const QByteArray& bytes, int faceIndex = 0);

// The line height (ascent + descent, each rounded to whole pixels) that QFontMetrics::height()
// gives for these metrics at pixelSize pixels per em. Empty where Qt's or FreeType's fixed-point
// arithmetic would overflow.
std::optional<int> lineHeightAt(const FontLineMetrics& metrics, int pixelSize);
