#include "Exceptions.h"

Exception::Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

EFOpenError::EFOpenError(const QString& path) : Exception(Messages::cannotOpenFile(path)) {}

EFCreateError::EFCreateError(const QString& path) : Exception(Messages::cannotCreateFile(path)) {}

EReadError::EReadError() : Exception(Messages::streamReadError) {}

QString Messages::cannotOpenFile(const QString& path) {
    return QStringLiteral("Ne peut ouvrir le fichier %1").arg(path);
}

QString Messages::cannotCreateFile(const QString& path) {
    return QStringLiteral("Ne peut créer le fichier %1").arg(path);
}

QString Messages::unknownGraphicExtension(const QString& extension) {
    return QStringLiteral("Extension de fichier graphique inconnue (.%1)").arg(extension);
}

QString Messages::listIndexOutOfBounds(int index) {
    return QStringLiteral("Index de liste hors limites (%1)").arg(index);
}
