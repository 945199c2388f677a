/*
 * Deleters that let unique_ptr handles free fontconfig's font sets, patterns, character sets and
 * language sets with the matching destroy call, once, when the handle is destroyed or reset.
 */
#pragma once

#include <fontconfig/fontconfig.h>
#include <memory>

// fontconfig's objects, each let go of when its handle goes.

struct FontSetDeleter {
    // FcFontSetDestroy also destroys every pattern the set holds.
    void operator()(FcFontSet* faces) const { FcFontSetDestroy(faces); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
struct LangSetDeleter {
    void operator()(FcLangSet* set) const { FcLangSetDestroy(set); }
};
using FontSetHandle = std::unique_ptr<FcFontSet, FontSetDeleter>;
using PatternHandle = std::unique_ptr<FcPattern, PatternDeleter>;
using CharSetHandle = std::unique_ptr<FcCharSet, CharSetDeleter>;
using LangSetHandle = std::unique_ptr<FcLangSet, LangSetDeleter>;
