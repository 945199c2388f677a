/*
 * Builds the French messages that the program's exceptions carry; the base class keeps a UTF-8
 * copy so that what() can return a pointer that lives as long as the exception.
 */
#include "Exceptions.h"

#include <cerrno>
#include <cstring>

// m_utf8 is initialised after m_message because members follow declaration order, so toUtf8 reads
// the moved-in text.
Exception::Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

EFOpenError::EFOpenError(const QString& path) : Exception(Messages::cannotOpenFile(path)) {}

EFCreateError::EFCreateError(const QString& path, const QString& reason)
    : Exception(Messages::cannotCreateFile(path, reason)) {}

EReadError::EReadError() : Exception(Messages::streamReadError) {}

QString Messages::cannotOpenFile(const QString& path) {
    return QStringLiteral("Ne peut ouvrir le fichier %1").arg(path);
}

QString Messages::cannotCreateFile(const QString& path, const QString& reason) {
    return QStringLiteral("Ne peut créer le fichier %1 : %2").arg(path, reason);
}

QString Messages::reasonOf(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("plus de place sur le disque");
    case EDQUOT:
        return QStringLiteral("plus de place dans votre quota sur le disque");
    case EFBIG:
        return QStringLiteral("le fichier dépasse la taille permise");
    // Both permission errors read the same to the user.
    case EACCES:
    case EPERM:
        return QStringLiteral("vous n'avez pas le droit d'y écrire");
    case ENOENT:
        return QStringLiteral("le dossier n'existe pas");
    case ENOTDIR:
        return QStringLiteral("une partie du chemin n'est pas un dossier");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case ENXIO:
        return QStringLiteral("aucun programme ne lit ce tube");
    case EPIPE:
        return QStringLiteral("le programme qui lisait le tube l'a fermé");
    default:
        // Any other number uses the system's text, decoded with the local 8-bit encoding.
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString Messages::unknownGraphicExtension(const QString& extension) {
    // The extension is passed without its dot; the message adds it.
    return QStringLiteral("Extension de fichier graphique inconnue (.%1)").arg(extension);
}

QString Messages::listIndexOutOfBounds(int index) {
    return QStringLiteral("Index de liste hors limites (%1)").arg(index);
}
