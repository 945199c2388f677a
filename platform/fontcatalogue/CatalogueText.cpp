/*
 * Prepares catalogue text: a case- and accent-free form for matching, and a sample split into
 * distinct characters to look up in fonts. Each character is a base code point followed by its
 * combining marks, kept once in first-seen order, together with its composed form.
 */
#include "CatalogueText.h"

#include <QSet>
#include <unicode/uchar.h>

namespace {

// Such code points start no character and end the one being built.
bool asksNothing(char32_t codePoint) {
    return QChar::isSpace(codePoint) || QChar::category(codePoint) == QChar::Other_Control ||
           u_hasBinaryProperty(UChar32(codePoint), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

QList<char32_t> composedFormOf(const QList<char32_t>& codePoints) {
    const QString text = QString::fromUcs4(codePoints.constData(), codePoints.size());
    const QList<uint> composed = text.normalized(QString::NormalizationForm_C).toUcs4();
    // Empty when composing changes nothing; an e followed by a combining acute composes to é,
    // which is returned, while a lone e gives an empty list.
    if (std::equal(composed.begin(), composed.end(), codePoints.begin(), codePoints.end()))
        return {};
    return QList<char32_t>(composed.begin(), composed.end());
}

} // namespace

QString withoutCaseAndAccents(const QString& text) {
    QString bare;
    // Decomposing turns é into e plus a combining mark, and the loop drops that mark.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    bare.reserve(decomposed.size());
    for (const char32_t codePoint : decomposed.toUcs4())
        if (!QChar::isMark(codePoint))
            bare.append(QString::fromUcs4(&codePoint, 1));
    return bare.toCaseFolded();
}

QList<SampleCharacter> sampleCharacters(const QString& sample) {
    QList<SampleCharacter> characters;
    QSet<QList<char32_t>> seen;
    QList<char32_t> current;
    const auto finish = [&] {
        if (current.isEmpty())
            return;
        if (!seen.contains(current)) {
            seen.insert(current);
            characters.append({current, composedFormOf(current)});
        }
        current.clear();
    };
    for (const char32_t codePoint : sample.toUcs4()) {
        if (asksNothing(codePoint)) {
            finish();
            continue;
        }
        // A mark joins the base before it; a mark right after a break starts a character of its
        // own.
        if (!QChar::isMark(codePoint))
            finish();
        current.append(codePoint);
    }
    finish();
    return characters;
}
