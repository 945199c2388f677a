#include "Fonts.h"

#include "FaceFileMatch.h"
#include "FontFiles.h"
#include "HashedKey.h"
#include "QtFontFaces.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <cmath>

// Qt's font cache is private to each Qt release, as its font database is (QtFontFaces.cpp).
#ifdef GLYPHORA_READS_QT_FONT_DATABASE
#include <QtGui/private/qfont_p.h>
#endif

namespace {

int pointSizeFor(int pointSize) {
    return qMax(1, pointSize);
}

// The resolution a new QFont measures at: the primary screen's logical one, rounded.
std::optional<int> fontResolution() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return qRound(screen->logicalDotsPerInchY());
}

// The pixel size Qt asks its font engine for: the point size at that resolution, rounded to
// hundredths and then to whole pixels.
std::optional<int> requestPixelSize(int pointSize) {
    const std::optional<int> resolution = fontResolution();
    if (!resolution)
        return {};
    const qreal pixels = qreal(pointSizeFor(pointSize)) * *resolution / 72;
    return qRound(std::floor(pixels * 100 + 0.5) / 100);
}

struct FontKey {
    QString face;
    int pointSize;
    int style;
    friend bool operator==(const FontKey&, const FontKey&) = default;
};

size_t qHash(const FontKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.face, key.pointSize, key.style);
}

// The installed family that the interface face stands for. Fonts are made with this family rather
// than with the interface face's own name: Qt answers a request for a family that is not installed
// by asking fontconfig for every family in order of likeness and looking each one up among all
// installed families, which costs seconds with tens of thousands of families, for every new font.
QString& interfaceFamily() {
    static QString family = interfaceFaceName;
    return family;
}

// Metric-compatible sans faces that stand in for the interface face, best first. Kept spelt here
// because Qt keeps substitutes in lower case.
const QStringList interfaceSubstitutes{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                       QStringLiteral("DejaVu Sans")};

QString installedInterfaceFamily() {
    for (const QString& candidate : QStringList{interfaceFaceName} + interfaceSubstitutes)
        // Looked up by name, without listing the thousands of installed families.
        if (!QFontDatabase::styles(candidate).isEmpty())
            return candidate;
    return interfaceFaceName;
}

} // namespace

void installInterfaceFonts() {
    // Decided before Qt loads a face, so that a program whose FcFontMatch Qt does not call hears
    // of it at start-up.
    faceFileMatchAnswers();
    QFont::insertSubstitutions(interfaceFaceName, interfaceSubstitutes);
    interfaceFamily() = installedInterfaceFamily();
    // Qt's default font is one of its generic families, which have no file of their own: loading
    // one runs the same search for a replacement, so it is replaced by what that search finds.
    QFont applicationFont = QGuiApplication::font();
    if (const std::optional<QString> family =
            installedFamilyForGeneric(applicationFont.families().value(0))) {
        applicationFont.setFamily(*family);
        QGuiApplication::setFont(applicationFont);
    }
}

QString fontFamilyFor(const QString& face) {
    if (face.compare(defaultFaceEntry, Qt::CaseInsensitive) == 0 ||
        face.compare(interfaceFaceName, Qt::CaseInsensitive) == 0)
        return interfaceFamily();
    return face;
}

QFont makeFont(const QString& face, int pointSize, TFontStyles style) {
    // Set as one family name: QFont's string constructor would split a name at its commas and
    // strip enclosing quotes, and draw such a family in another face.
    QFont font;
    font.setFamily(fontFamilyFor(face));
    font.setPointSize(pointSizeFor(pointSize));
    font.setBold(style.testFlag(fsBold));
    font.setItalic(style.testFlag(fsItalic));
    return font;
}

QFont makeUnmergedFont(const QString& face, int pointSize, TFontStyles style) {
    QFont font = makeFont(face, pointSize, style);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    return font;
}

std::optional<FontFaceFile> fontFaceFileFor(const QString& face, TFontStyles style) {
    return fontFaceQtLoads(fontFamilyFor(face),
                           style.testFlag(fsBold) ? QFont::Bold : QFont::Normal,
                           style.testFlag(fsItalic));
}

namespace {

// Line heights by face name, size and style, of the fonts shown now.
QHash<HashedKey<FontKey>, int>& lineHeights() {
    static QHash<HashedKey<FontKey>, int> heights;
    return heights;
}

} // namespace

int fontLineHeight(const QString& face, int pointSize, TFontStyles style) {
    QHash<HashedKey<FontKey>, int>& cache = lineHeights();
    // Sized for a fill at once: growing a table of thousands of entries step by step costs as
    // much again as filling it.
    if (cache.isEmpty()) {
        const qsizetype faces = installedFontFaceCount();
        cache.reserve(faces);
        expectFontFaces(faces);
    }
    const HashedKey key(FontKey{face, pointSize, int(style)});
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    std::optional<int> height = fontFileLineHeight(face, pointSize, style);
    if (!height)
        height = QFontMetrics(makeFont(face, pointSize, style)).height();
    cache.insert(key, *height);
    return *height;
}

std::optional<int> fontFileLineHeight(const QString& face, int pointSize, TFontStyles style) {
    const std::optional<int> pixelSize = requestPixelSize(pointSize);
    if (!pixelSize)
        return {};
    const std::optional<FontFaceFile> file = fontFaceFileFor(face, style);
    if (!file)
        return {};
    const std::optional<FontLineMetrics> metrics = fontFileLineMetrics(file->path, file->index);
    if (!metrics)
        return {};
    return lineHeightAt(*metrics, *pixelSize);
}

void releaseThreadFonts() {
#ifdef GLYPHORA_READS_QT_FONT_DATABASE
    QFontCache::instance()->clear();
#endif
}

void readFontsAgain() {
    lineHeights().clear();
    readQtFontDatabaseAgain();
}
