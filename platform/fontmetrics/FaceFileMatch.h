#pragma once

#include <fontconfig/fontconfig.h>

// Fontconfig's best match for a pattern that names one file, found among the fonts of that file
// only: the pattern fontconfig's FcFontMatch gives, at a fraction of its cost. Null for a pattern
// that names no file or several, or a file no installed font has. This library's FcFontMatch,
// which Qt calls when it loads a face, answers with it first.
FcPattern* matchAmongFontsOfFile(FcConfig* config, FcPattern* pattern, FcResult* result);

// Fontconfig's own FcFontMatch, which scores every installed font.
FcPattern* fontconfigFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result);
