#include "FamilyFilter.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <unicode/uloc.h>

namespace {

// ICU's name of a language in another one (in itself, say). Empty when ICU has no names in that
// language: it would give another language's instead.
QString displayName(const QByteArray& language, const QByteArray& inLanguage) {
    UChar name[256];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayName(language.constData(), inLanguage.constData(), name,
                                               int32_t(std::size(name)), &status);
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING)
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(name), qMin(length, 255));
}

CatalogueLanguage describe(const QString& code) {
    // ICU writes a territory after an underscore: fontconfig's zh-tw is ICU's zh_TW.
    const QByteArray locale = code.toLatin1().replace('-', '_');
    CatalogueLanguage language{code, displayName(locale, "fr"), displayName(locale, locale)};
    // ICU names a language it does not know by its code, which the caption shows anyway.
    if (language.frenchName.isEmpty())
        language.frenchName = code;
    return language;
}

QStringList fontconfigLanguageCodes() {
    QStringList codes;
    FcStrSet* languages = FcGetLangs();
    FcStrList* list = FcStrListCreate(languages);
    while (const FcChar8* code = FcStrListNext(list))
        codes.append(QString::fromUtf8(reinterpret_cast<const char*>(code)));
    FcStrListDone(list);
    FcStrSetDestroy(languages);
    return codes;
}

QList<CatalogueLanguage> describedLanguages() {
    QList<CatalogueLanguage> languages;
    for (const QString& code : fontconfigLanguageCodes())
        languages.append(describe(code));
    QCollator french{QLocale(QLocale::French)};
    std::stable_sort(languages.begin(), languages.end(),
                     [&](const CatalogueLanguage& a, const CatalogueLanguage& b) {
                         return french.compare(a.frenchName, b.frenchName) < 0;
                     });
    return languages;
}

} // namespace

QString CatalogueLanguage::caption() const {
    if (ownName.isEmpty() || ownName == frenchName)
        return QStringLiteral("%1 (%2)").arg(frenchName, code);
    return QStringLiteral("%1 — %2 (%3)").arg(frenchName, ownName, code);
}

QList<CatalogueLanguage> FaceFacts::languages() {
    static const QList<CatalogueLanguage> all = describedLanguages();
    return all;
}

bool FaceFacts::isKnownLanguage(const QString& code) {
    static const QSet<QString> codes = [] {
        const QStringList all = fontconfigLanguageCodes();
        return QSet<QString>(all.begin(), all.end());
    }();
    return codes.contains(code);
}
