/*
 * Builds Qt fonts from the program's face names, turning the "Default" entry into the interface
 * face. It also measures line heights through a cache kept for the whole run, keyed by face, size
 * and style.
 */
#include "Fonts.h"

#include <QFontMetrics>
#include <QHash>

void installInterfaceFaceSubstitution() {
    QFont::insertSubstitutions(interfaceFaceName,
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans")});
}

QFont makeFont(const QString& face, int pointSize, TFontStyles style) {
    // The name is compared without case, so "default" also means the interface face. A size below
    // one point is raised to one.
    QFont font(face.compare(defaultFaceEntry, Qt::CaseInsensitive) == 0 ? interfaceFaceName : face);
    font.setPointSize(qMax(1, pointSize));
    font.setBold(style.testFlag(fsBold));
    font.setItalic(style.testFlag(fsItalic));
    return font;
}

namespace {

struct FontKey {
    QString face;
    int pointSize;
    int style;
    friend bool operator==(const FontKey&, const FontKey&) = default;
};

size_t qHash(const FontKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.face, key.pointSize, key.style);
}

} // namespace

int fontLineHeight(const QString& face, int pointSize, TFontStyles style) {
    // This cache is never emptied. It is keyed by the face as given, so "Default" and "MS Sans
    // Serif" are cached apart even though they measure alike.
    static QHash<FontKey, int> cache;
    const FontKey key{face, pointSize, int(style)};
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    const int height = QFontMetrics(makeFont(face, pointSize, style)).height();
    cache.insert(key, height);
    return height;
}
