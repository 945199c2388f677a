#include "FamilyFile.h"

#include "Exceptions.h"
#include "OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringTokenizer>

QStringList readFamilyFile(const QString& path) {
    // A device or a pipe might never end.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw EFOpenError(path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(path);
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

void writeFamilyFile(const QString& path, const QStringList& families) {
    QByteArray text;
    for (const QString& family : families)
        text += family.toUtf8() + '\n';
    OutputFile file(path, OutputFile::Waiting::never);
    file.write(text.constData(), text.size());
    file.commit();
}
