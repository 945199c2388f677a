#include "OutlineFont.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// A face of any bytes shaped with features and drawn at an instance, with a style made up, as the
// proof window shapes and draws a sample: any crash, sanitizer report or glyph placed outside the
// text is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QString text = QStringLiteral("Wagon 1234 ffi a->b \u05E9\u05DC\u05D5\u05DD");
    for (const int faceIndex : {0, 1, 0x10000}) {
        const std::unique_ptr<OutlineFont> font = OutlineFont::fromFontData(bytes, faceIndex);
        if (font->isNull())
            continue;
        font->extents();
        for (const QList<AxisSetting>& axes :
             {QList<AxisSetting>{}, QList<AxisSetting>{{"wght", 900}, {"wdth", -1e9f}}}) {
            font->setAxes(axes);
            // The first pass as drawn, the second with a bold and italic made up.
            font->makeUpStyle(axes.isEmpty() ? TFontStyles() : TFontStyles(fsBold | fsItalic),
                              false);
            for (const ShapedGlyph& glyph : font->shape(text, {{"liga", 0}, {"salt", 2}})) {
                if (glyph.cluster >= quint32(text.size()))
                    __builtin_trap();
                font->outline(glyph.glyph);
            }
        }
    }
    return 0;
}
