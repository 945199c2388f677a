#pragma once

#include "FontTables.h"

// Whether a font file begins the way a Type 1 font does: a PFB segment of text, or PostScript.
bool isType1Start(const uchar* firstFourBytes);

// A Type 1 font's line metrics as FreeType gives them: its bounding box, in the font's em of 1000
// units. Only the clear text of the font is read; empty for fonts whose box or matrix is not
// plainly given there (synthetic and multiple-master fonts, computed or fractional values).
std::optional<FontLineMetrics> readType1Metrics(FontBytes& font);
