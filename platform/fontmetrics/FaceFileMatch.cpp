// Fontconfig's match, for patterns that name the file of the face they want.
//
// Qt sets up every font engine it loads by matching, with FcFontMatch, a pattern that names the
// face's file and index, only to read the rendering settings fontconfig gives that face (hinting,
// antialiasing, subpixel order, LCD filter). FcFontMatch scores the pattern against every
// installed font: about a millisecond with a few thousand installed, most of what drawing a
// family's first row costs. Fontconfig ranks a font's file before anything else, and only a font
// of the very file scores nothing there, so the best font is always the best among the fonts of
// that file. This definition, which the linker gives Qt in place of fontconfig's own (see this
// library's CMakeLists.txt), therefore scores only those fonts, in fontconfig's own order, with
// fontconfig's FcFontSetMatch, which then prepares the match as FcFontMatch does: the answer is
// the same pattern. Any other pattern goes to fontconfig's FcFontMatch. No library offers this:
// fontconfig has no index of its fonts by file.
#include "FaceFileMatch.h"

#include <dlfcn.h>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using MatchFunction = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);

MatchFunction fontconfigMatch() {
    static const auto match = reinterpret_cast<MatchFunction>(dlsym(RTLD_NEXT, "FcFontMatch"));
    return match;
}

// The fonts of a configuration by file, in the order fontconfig scores them (the system's, then
// the application's), built again when the configuration or its font sets change.
class FontsByFile {
public:
    // The fonts of the file, each referenced for the caller; empty when there are none.
    FcFontSet* fontsOf(FcConfig* config, std::string_view file) {
        const std::lock_guard lock(m_mutex);
        FcFontSet* sets[] = {FcConfigGetFonts(config, FcSetSystem),
                             FcConfigGetFonts(config, FcSetApplication)};
        const State state{config, sets[0], sets[0] ? sets[0]->nfont : 0, sets[1],
                          sets[1] ? sets[1]->nfont : 0};
        if (!(state == m_state))
            rebuild(state, sets);
        const auto found = m_fonts.find(file);
        if (found == m_fonts.end())
            return nullptr;
        FcFontSet* fonts = FcFontSetCreate();
        for (FcPattern* font : found->second) {
            FcPatternReference(font);
            FcFontSetAdd(fonts, font);
        }
        return fonts;
    }

private:
    struct State {
        FcConfig* config = nullptr;
        FcFontSet* system = nullptr;
        int systemCount = 0;
        FcFontSet* application = nullptr;
        int applicationCount = 0;
        friend bool operator==(const State&, const State&) = default;
    };

    void rebuild(const State& state, FcFontSet* const (&sets)[2]) {
        m_fonts.clear();
        for (FcFontSet* set : sets)
            for (int i = 0; set && i < set->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                    m_fonts[reinterpret_cast<const char*>(file)].push_back(set->fonts[i]);
            }
        m_state = state;
    }

    std::mutex m_mutex;
    State m_state;
    // The file names are the fonts' own, which live as long as their font sets.
    std::unordered_map<std::string_view, std::vector<FcPattern*>> m_fonts;
};

FontsByFile& fontsByFile() {
    static FontsByFile fonts;
    return fonts;
}

// The one file a pattern names, if it names exactly one.
const char* namedFile(FcPattern* pattern) {
    FcChar8* file = nullptr;
    FcChar8* another = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch ||
        FcPatternGetString(pattern, FC_FILE, 1, &another) == FcResultMatch)
        return nullptr;
    return reinterpret_cast<const char*>(file);
}

} // namespace

FcPattern* matchAmongFontsOfFile(FcConfig* config, FcPattern* pattern, FcResult* result) {
    const char* file = namedFile(pattern);
    if (!file)
        return nullptr;
    config = FcConfigReference(config);
    if (!config)
        return nullptr;
    FcPattern* match = nullptr;
    if (FcFontSet* fonts = fontsByFile().fontsOf(config, file)) {
        match = FcFontSetMatch(config, &fonts, 1, pattern, result);
        FcFontSetDestroy(fonts);
    }
    FcConfigDestroy(config);
    return match;
}

FcPattern* fontconfigFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result) {
    return fontconfigMatch()(config, pattern, result);
}

extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result) {
    if (FcPattern* match = matchAmongFontsOfFile(config, pattern, result))
        return match;
    return fontconfigFontMatch(config, pattern, result);
}
