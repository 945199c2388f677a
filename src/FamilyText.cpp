#include "FamilyText.h"

#include "Exceptions.h"

#include <QStringConverter>
#include <QStringTokenizer>

QStringList familiesOfText(const QByteArray& bytes, const QString& path) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || bytes.contains('\0'))
        throw Exception(QStringLiteral("Le fichier %1 n'est pas un texte UTF-8").arg(path));
    QStringList families;
    for (const QStringView line : QStringTokenizer(text, u'\n')) {
        // Spaces around a name are no part of it; "\r\n" line ends lose their '\r' with them.
        const QStringView family = line.trimmed();
        if (!family.isEmpty())
            families.append(family.toString());
    }
    return families;
}
