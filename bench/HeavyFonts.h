#pragma once

#include "Paging.h"
#include "Report.h"

#include <QString>
#include <iterator>

// The generated heavy families (make_font_families.py): their names hold this mark. Each has
// glyphs of as many points as FreeType draws at the size it is measured at.
inline const QString heavyFamilyMark = QStringLiteral("Glyphora Heavy");

struct HeavyFont {
    const char* file;
    int pointSize;
};
inline constexpr HeavyFont heavyFonts[] = {{"AaGlyphoraHeavy-30000.otf", 30},
                                           {"GlyphoraHeavy-18000.otf", pagingSize}};
inline constexpr int heavyFamilies = int(std::size(heavyFonts));

// Adds "points/<file>" for each heavy font: how many points FreeType draws for one of its glyphs
// at its size, as Qt has it draw; 0 when it refuses the glyph.
void addHeavyGlyphPoints(const QString& scaleFontsFolder, Figures& figures);

// Whether FreeType draws the heavy glyphs and every run with the heavy fonts listed them all.
bool heavyFontsMeasured(const Figures& figures);
