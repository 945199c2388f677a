#pragma once

#include <fontconfig/fontconfig.h>

// Fontconfig's best match for a pattern that names one file, found among the fonts of that file
// only: the pattern fontconfig's FcFontMatch gives, at a fraction of its cost. Null for a pattern
// that names no file or several, or a file no installed font has. This library's FcFontMatch,
// which Qt calls when it loads a face, answers with it first.
FcPattern* matchAmongFontsOfFile(FcConfig* config, FcPattern* pattern, FcResult* result);

// Fontconfig's own FcFontMatch, which scores every installed font.
FcPattern* fontconfigFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result);

// The environment variable that, set to "off", leaves every match to fontconfig, for diagnosis.
inline constexpr char faceFileMatchSwitch[] = "GLYPHORA_FACE_FILE_MATCH";

// Whether this library's FcFontMatch answers Qt's matches: it is the one the process calls, the
// fontconfig release is one it was checked against, and the switch does not turn it off. Decided
// once; when it cannot answer for another reason than the switch, says why once on standard
// error, and fontconfig's own FcFontMatch answers everything.
bool faceFileMatchAnswers();
