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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <iterator>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using MatchFunction = FcPattern* (*)(FcConfig*, FcPattern*, FcResult*);

// The fontconfig releases whose FcFontMatch was checked to rank a font's file first, so that the
// best font of a file is the best of all (Debian 12's).
constexpr int checkedFontconfigVersions[] = {21401};

// What fontconfig's FcFontMatch does: the best of the system's and the application's fonts,
// prepared for rendering. Used only where fontconfig's own function cannot be found.
FcPattern* matchAmongAllFonts(FcConfig* config, FcPattern* pattern, FcResult* result) {
    FcFontSet* sets[2];
    int count = 0;
    for (FcSetName name : {FcSetSystem, FcSetApplication})
        if (FcFontSet* fonts = FcConfigGetFonts(config, name))
            sets[count++] = fonts;
    return FcFontSetMatch(config, sets, count, pattern, result);
}

MatchFunction fontconfigMatch() {
    static const MatchFunction match = [] {
        if (auto found = reinterpret_cast<MatchFunction>(dlsym(RTLD_NEXT, "FcFontMatch")))
            return found;
        return &matchAmongAllFonts;
    }();
    return match;
}

void tell(const char* why) {
    std::fprintf(stderr, "Glyphora: %s; fontconfig matches every face Qt loads, which is slower\n",
                 why);
}

// Why this library's match cannot answer, or null when it can.
const char* whyNotAnswering() {
    if (reinterpret_cast<void*>(&FcFontMatch) != dlsym(RTLD_DEFAULT, "FcFontMatch"))
        return "the program's own FcFontMatch is not the one Qt calls";
    if (dlsym(RTLD_NEXT, "FcFontMatch") == nullptr)
        return "fontconfig's FcFontMatch is not found";
    const int version = FcGetVersion();
    if (std::find(std::begin(checkedFontconfigVersions), std::end(checkedFontconfigVersions),
                  version) == std::end(checkedFontconfigVersions))
        return "this release of fontconfig was not checked with the program's FcFontMatch";
    return nullptr;
}

// Whether a font is of the file.
bool isOfFile(FcPattern* font, std::string_view file) {
    FcChar8* fontFile = nullptr;
    return FcPatternGetString(font, FC_FILE, 0, &fontFile) == FcResultMatch &&
           reinterpret_cast<const char*>(fontFile) == file;
}

// Adds a font to a set, referenced for the set.
void addReferenced(FcFontSet* fonts, FcPattern* font) {
    FcPatternReference(font);
    FcFontSetAdd(fonts, font);
}

// The system's fonts of a configuration by file, built again when the configuration or its system
// fonts change. The configuration and the fonts are referenced while they are indexed, so that
// nothing indexed is freed, nor a new configuration mistaken for the one indexed.
class SystemFontsByFile {
public:
    // Adds the system's fonts of the file to fonts, in fontconfig's order.
    void addFontsOf(FcConfig* config, std::string_view file, FcFontSet* fonts) {
        const std::lock_guard lock(m_mutex);
        FcFontSet* system = FcConfigGetFonts(config, FcSetSystem);
        const int count = system ? system->nfont : 0;
        if (config != m_config || system != m_system || count != m_count)
            rebuild(config, system);
        if (const auto found = m_fonts.find(file); found != m_fonts.end())
            for (FcPattern* font : found->second)
                addReferenced(fonts, font);
    }

private:
    void rebuild(FcConfig* config, FcFontSet* system) {
        for (const auto& [file, fonts] : m_fonts)
            for (FcPattern* font : fonts)
                FcPatternDestroy(font);
        m_fonts.clear();
        if (m_config)
            FcConfigDestroy(m_config);
        m_config = FcConfigReference(config);
        m_system = system;
        m_count = system ? system->nfont : 0;
        for (int i = 0; i < m_count; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(system->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternReference(system->fonts[i]);
                m_fonts[reinterpret_cast<const char*>(file)].push_back(system->fonts[i]);
            }
        }
    }

    std::mutex m_mutex;
    FcConfig* m_config = nullptr;
    FcFontSet* m_system = nullptr;
    int m_count = 0;
    // The file names are the fonts' own.
    std::unordered_map<std::string_view, std::vector<FcPattern*>> m_fonts;
};

SystemFontsByFile& systemFontsByFile() {
    // Never destroyed: Qt may load faces until the process ends, after static objects are gone.
    static auto* fonts = new SystemFontsByFile;
    return *fonts;
}

// The fonts of the file, system's first, then the application's (few, and read each time: Qt
// adds and clears them), each referenced for the set; null when there are none.
FcFontSet* fontsOfFile(FcConfig* config, std::string_view file) {
    FcFontSet* fonts = FcFontSetCreate();
    systemFontsByFile().addFontsOf(config, file, fonts);
    if (FcFontSet* application = FcConfigGetFonts(config, FcSetApplication))
        for (int i = 0; i < application->nfont; ++i)
            if (isOfFile(application->fonts[i], file))
                addReferenced(fonts, application->fonts[i]);
    if (fonts->nfont == 0) {
        FcFontSetDestroy(fonts);
        return nullptr;
    }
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
    if (FcFontSet* fonts = fontsOfFile(config, file)) {
        match = FcFontSetMatch(config, &fonts, 1, pattern, result);
        FcFontSetDestroy(fonts);
    }
    FcConfigDestroy(config);
    return match;
}

FcPattern* fontconfigFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result) {
    return fontconfigMatch()(config, pattern, result);
}

bool faceFileMatchAnswers() {
    static const bool answers = [] {
        if (const char* setting = std::getenv(faceFileMatchSwitch);
            setting && std::strcmp(setting, "off") == 0)
            return false;
        const char* why = whyNotAnswering();
        if (why)
            tell(why);
        return why == nullptr;
    }();
    return answers;
}

extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result) {
    if (faceFileMatchAnswers())
        if (FcPattern* match = matchAmongFontsOfFile(config, pattern, result))
            return match;
    return fontconfigFontMatch(config, pattern, result);
}
