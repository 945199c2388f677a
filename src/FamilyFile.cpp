#include "FamilyFile.h"

#include "Exceptions.h"
#include "FamilyText.h"
#include "OutputFile.h"
#include "RegularFile.h"

namespace {

// Far more than every family of the largest font collections, one a line (20,000 families of
// 60 bytes take 1.2 MB), and little enough to read whole.
constexpr quint64 maxFamilyFileBytes = 64 * 1024 * 1024;

} // namespace

QStringList readFamilyFile(const QString& path) {
    const std::optional<QByteArray> bytes = readRegularFile(path, maxFamilyFileBytes);
    if (!bytes)
        throw Exception(
            QStringLiteral("Le fichier %1 est trop grand pour une liste de familles").arg(path));
    return familiesOfText(*bytes, path);
}

void writeFamilyFile(const QString& path, const QStringList& families) {
    QByteArray text;
    for (const QString& family : families)
        text += family.toUtf8() + '\n';
    OutputFile file(path, OutputFile::Waiting::never);
    file.write(text.constData(), text.size());
    file.commit();
}
