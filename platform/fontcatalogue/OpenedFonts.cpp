#include "OpenedFonts.h"

#include "FamilyFilter.h"
#include "FontCatalogue.h"

#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <functional>

namespace {

struct Opened {
    // The configuration fontconfig started with, referenced while opened fonts are shown.
    FcConfig* installed = nullptr;
    FontFileScan scan;
    QStringList list;
};

Opened& opened() {
    static Opened shown;
    return shown;
}

QStringList familyNames(const FcPattern* face) {
    QStringList names;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        names.append(QString::fromUtf8(reinterpret_cast<const char*>(name)));
    return names;
}

QSet<QString> foldedFamilyNames(const FcFontSet& faces) {
    QSet<QString> names;
    for (int i = 0; i < faces.nfont; ++i)
        for (const QString& name : familyNames(faces.fonts[i]))
            names.insert(name.toCaseFolded());
    return names;
}

bool hasFamilyAmong(const FcPattern* face, const QSet<QString>& foldedNames) {
    for (const QString& name : familyNames(face))
        if (foldedNames.contains(name.toCaseFolded()))
            return true;
    return false;
}

QByteArray escapedForXml(QByteArray text) {
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

// A configuration of the rules of fontconfig's own configuration file (FONTCONFIG_FILE's, when
// set) with none of its folders of fonts, and faces built: an empty set, which the faces shown are
// added to. It is never read again: nothing can make it differ from the files it came from.
FcConfig* newConfigurationOfRules() {
    FcConfig* configuration = FcConfigCreate();
    FcChar8* file = FcConfigGetFilename(nullptr, nullptr);
    const QByteArray rules =
        "<?xml version=\"1.0\"?><fontconfig><include ignore_missing=\"yes\">" +
        escapedForXml(file ? QByteArray(reinterpret_cast<const char*>(file)) : QByteArray()) +
        "</include><reset-dirs/></fontconfig>";
    FcStrFree(file);
    FcConfigParseAndLoadFromMemory(configuration, reinterpret_cast<const FcChar8*>(rules.data()),
                                   FcFalse);
    FcConfigBuildFonts(configuration);
    FcConfigSetRescanInterval(configuration, 0);
    return configuration;
}

// The families the windows are drawn with.
QSet<QString> foldedWindowFamilies() {
    return {fontFamilyFor(interfaceFaceName).toCaseFolded(),
            QGuiApplication::font().family().toCaseFolded()};
}

void addCopiesOf(const FcFontSet* faces, FcFontSet* into,
                 const std::function<bool(const FcPattern*)>& wanted) {
    for (int i = 0; faces && i < faces->nfont; ++i)
        if (wanted(faces->fonts[i]))
            FcFontSetAdd(into, FcPatternDuplicate(faces->fonts[i]));
}

// The configuration that shows the faces: the opened ones, and the installed faces of the
// windows' families unless a face opened has the family.
FcConfig* newConfigurationShowing(const FcFontSet& faces, FcConfig* installed) {
    FcConfig* configuration = newConfigurationOfRules();
    FcFontSet* shown = FcConfigGetFonts(configuration, FcSetSystem);
    addCopiesOf(&faces, shown, [](const FcPattern*) { return true; });
    QSet<QString> windowFamilies = foldedWindowFamilies();
    windowFamilies.subtract(foldedFamilyNames(faces));
    for (const FcSetName set : {FcSetSystem, FcSetApplication})
        addCopiesOf(FcConfigGetFonts(installed, set), shown,
                    [&](const FcPattern* face) { return hasFamilyAmong(face, windowFamilies); });
    return configuration;
}

// Qt and the catalogue read the faces of fontconfig's configuration, which has become another.
void readShownFontsAgain() {
    readFontsAgain();
    forgetInstalledFaceFacts();
}

} // namespace

bool showOpenedFonts(FontFileScan scan) {
    if (!scan.faces || scan.faces->nfont == 0)
        return false;
    Opened& shown = opened();
    if (!shown.installed)
        shown.installed = FcConfigReference(nullptr);
    FcConfig* configuration = newConfigurationShowing(*scan.faces, shown.installed);
    FcConfigSetCurrent(configuration);
    FcConfigDestroy(configuration);
    readShownFontsAgain();
    shown.list = buildOpenedFontList(enumerateInstalledFamilies(), foldedFamilyNames(*scan.faces));
    shown.scan = std::move(scan);
    return true;
}

void showInstalledFonts() {
    Opened& shown = opened();
    if (!shown.installed)
        return;
    FcConfigSetCurrent(shown.installed);
    FcConfigDestroy(std::exchange(shown.installed, nullptr));
    shown.scan = {};
    shown.list.clear();
    readShownFontsAgain();
}

bool openedFontsShown() {
    return opened().installed != nullptr;
}

QStringList openedFontList() {
    return opened().list;
}

QStringList openedFilesOf(const QString& family) {
    QStringList files;
    const FcFontSet* faces = opened().scan.faces.get();
    const QSet<QString> wanted{family.toCaseFolded()};
    for (int i = 0; faces && i < faces->nfont; ++i) {
        FcChar8* file = nullptr;
        if (hasFamilyAmong(faces->fonts[i], wanted) &&
            FcPatternGetString(faces->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
            const QString path =
                openedFileOf(QFile::decodeName(reinterpret_cast<const char*>(file)));
            if (!files.contains(path))
                files.append(path);
        }
    }
    return files;
}

QString openedFileOf(const QString& faceFile) {
    return opened().scan.webFontsByUnpacked.value(faceFile, faceFile);
}

QStringList shownFontList(const QStringList& installed) {
    return openedFontsShown() ? openedFontList() : installed;
}
