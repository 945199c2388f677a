/*
 * Loading a metafile always throws: from readPictureFile, or as invalid bytes.
 */
#include "Exceptions.h"
#include "Picture.h"

void TMetafile::LoadFromFile(const QString& path) {
    LoadFromBytes(readPictureFile(path));
}

void TMetafile::LoadFromBytes(const QByteArray&) {
    throw EInvalidGraphic(QStringLiteral("Métafichier incorrect"));
}
