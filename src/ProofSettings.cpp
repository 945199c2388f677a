/*
 * Reads the user's comma-separated lists of waterfall sizes, OpenType features and variable axes,
 * and writes settings back as text. Each parser returns nothing at the first bad item and puts a
 * French message in *error. settingsOf splits and trims the text with itemsOf and hands each item
 * to its reader.
 */
#include "ProofSettings.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// The text's items, trimmed; nothing when one is empty, with the reason in *error.
std::optional<QStringList> itemsOf(const QString& text, const QString& emptyItem, QString* error) {
    // "a,,b" or a trailing comma leaves an empty item, which is refused.
    QStringList items = text.split(u',');
    for (QString& item : items) {
        item = item.trimmed();
        if (item.isEmpty()) {
            *error = QStringLiteral("%1 est vide dans « %2 »").arg(emptyItem, text.trimmed());
            return std::nullopt;
        }
    }
    return items;
}

// A tag as the user typed it; nothing for one the lists do not take, with the reason in *error.
std::optional<QByteArray> tagOf(const QString& text, QString* error) {
    const QByteArray tag = text.toLatin1();
    // The check runs on the text itself rather than the converted bytes, since Latin-1 cannot show
    // every character.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii || !isOpenTypeTag(tag)) {
        *error = QStringLiteral("« %1 » n'est pas une étiquette OpenType, de quatre caractères "
                                "comme liga ou wght")
                     .arg(text);
        return std::nullopt;
    }
    return tag;
}

bool isDigits(const QString& text) {
    // An empty text is not digits.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<FeatureSetting> featureOf(const QString& item, QString* error) {
    // "-liga" gives 0, and "+liga" or "liga" gives 1.
    const bool hasSign = item.startsWith(u'+') || item.startsWith(u'-');
    const int onOrOff = item.startsWith(u'-') ? 0 : 1;
    const QString setting = hasSign ? item.mid(1) : item;
    const qsizetype equals = setting.indexOf(u'=');
    // Without '=', left(-1) keeps the whole setting as the tag.
    const std::optional<QByteArray> tag = tagOf(setting.left(equals).trimmed(), error);
    if (!tag)
        return std::nullopt;
    if (equals < 0)
        return FeatureSetting{*tag, onOrOff};
    // "ss01=2" gives 2, but "+ss01=2" is refused.
    if (hasSign) {
        *error =
            QStringLiteral("« %1 » : un signe + ou - et une valeur ne vont pas ensemble").arg(item);
        return std::nullopt;
    }
    const QString valueText = setting.mid(equals + 1).trimmed();
    bool number = false;
    const int value = valueText.toInt(&number);
    // isDigits refuses what toInt would take, such as "-1" or "+3"; toInt refuses an overflowing
    // number.
    if (!isDigits(valueText) || !number) {
        *error = QStringLiteral("la valeur de « %1 » doit être un nombre entier positif ou nul, "
                                "pas « %2 »")
                     .arg(QLatin1StringView(*tag), valueText);
        return std::nullopt;
    }
    return FeatureSetting{*tag, value};
}

std::optional<AxisSetting> axisOf(const QString& item, QString* error) {
    const qsizetype equals = item.indexOf(u'=');
    if (equals < 0) {
        *error =
            QStringLiteral("« %1 » : il manque la valeur de l'axe, comme dans wght=700").arg(item);
        return std::nullopt;
    }
    const std::optional<QByteArray> tag = tagOf(item.left(equals).trimmed(), error);
    if (!tag)
        return std::nullopt;
    const QString valueText = item.mid(equals + 1).trimmed();
    bool number = false;
    const double value = valueText.toDouble(&number);
    // Checked as the float stored: 1e39 is finite as a double but becomes infinity as a float.
    if (!number || !std::isfinite(float(value))) {
        *error = QStringLiteral("la valeur de l'axe « %1 » doit être un nombre, avec un point "
                                "décimal, pas « %2 »")
                     .arg(QLatin1StringView(*tag), valueText);
        return std::nullopt;
    }
    return AxisSetting{*tag, float(value)};
}

// Each item read by `read`; nothing at the first that it refuses.
template <typename Setting, typename Read>
std::optional<QList<Setting>> settingsOf(const QString& text, const QString& emptyItem,
                                         QString* error, Read read) {
    QList<Setting> settings;
    // A blank list means no settings rather than an error; only the sizes refuse one.
    if (text.trimmed().isEmpty())
        return settings;
    const std::optional<QStringList> items = itemsOf(text, emptyItem, error);
    if (!items)
        return std::nullopt;
    for (const QString& item : *items) {
        const std::optional<Setting> setting = read(item, error);
        if (!setting)
            return std::nullopt;
        settings.append(*setting);
    }
    return settings;
}

} // namespace

QList<int> defaultWaterfallSizes() {
    return {8, 10, 12, 14, 18, 24, 36, 48, 72};
}

bool isOpenTypeTag(const QByteArray& tag) {
    // Besides these, spaces, control characters and anything past '~' are refused. Bytes of 0x80
    // and above are negative as char, so they fail c > ' '.
    static const QByteArray meaningful = QByteArrayLiteral(",=[]\"'");
    return tag.size() == 4 && std::all_of(tag.begin(), tag.end(), [](char c) {
               return c > ' ' && c <= '~' && !meaningful.contains(c);
           });
}

std::optional<QList<int>> parseWaterfallSizes(const QString& text, QString* error) {
    if (text.trimmed().isEmpty()) {
        *error = QStringLiteral("aucune taille n'est donnée");
        return std::nullopt;
    }
    return settingsOf<int>(
        text, QStringLiteral("une taille"), error,
        [](const QString& item, QString* error) -> std::optional<int> {
            bool number = false;
            const int size = item.toInt(&number);
            // Both bounds are included.
            if (isDigits(item) && number && size >= smallestWaterfallSize &&
                size <= largestWaterfallSize)
                return size;
            *error = QStringLiteral("la taille doit être un nombre entier de %1 à %2, pas « %3 »")
                         .arg(smallestWaterfallSize)
                         .arg(largestWaterfallSize)
                         .arg(item);
            return std::nullopt;
        });
}

std::optional<QList<FeatureSetting>> parseFeatures(const QString& text, QString* error) {
    return settingsOf<FeatureSetting>(text, QStringLiteral("une fonctionnalité"), error, featureOf);
}

std::optional<QList<AxisSetting>> parseAxes(const QString& text, QString* error) {
    return settingsOf<AxisSetting>(text, QStringLiteral("un axe"), error, axisOf);
}

QString featuresText(const QList<FeatureSetting>& features, const QString& separator) {
    QStringList items;
    for (const FeatureSetting& feature : features) {
        const QLatin1StringView tag(feature.tag);
        // Values 0 and 1 are written as the signed short forms that featureOf reads as 0 and 1.
        if (feature.value == 0)
            items.append(QStringLiteral("-%1").arg(tag));
        else if (feature.value == 1)
            items.append(QStringLiteral("+%1").arg(tag));
        else
            items.append(QStringLiteral("%1=%2").arg(tag).arg(feature.value));
    }
    return items.join(separator);
}

QString axesText(const QList<AxisSetting>& axes, const QString& separator) {
    QStringList items;
    for (const AxisSetting& axis : axes)
        items.append(
            QStringLiteral("%1=%2").arg(QLatin1StringView(axis.tag)).arg(axis.value, 0, 'g', 7));
    return items.join(separator);
}
