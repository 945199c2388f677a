#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Errors travel as exceptions, as the program's own rules expect; every handler is called through
// one guard (see Application.h) so that none of them unwinds through Qt's event dispatch.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& message() const { return m_message; }
    virtual QString className() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A file that cannot be opened: "Ne peut ouvrir le fichier <path>".
class EFOpenError : public Exception {
public:
    explicit EFOpenError(const QString& path);
    QString className() const override { return QStringLiteral("EFOpenError"); }
};

// A file that cannot be created or written: "Ne peut créer le fichier <path> : <reason>", the
// reason in the user's words (Messages::reasonOf for a system error).
class EFCreateError : public Exception {
public:
    EFCreateError(const QString& path, const QString& reason);
    QString className() const override { return QStringLiteral("EFCreateError"); }
};

// A stream that ends before the data its reader needs.
class EReadError : public Exception {
public:
    EReadError();
    QString className() const override { return QStringLiteral("EReadError"); }
};

// A picture file whose content is not what its kind requires.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EInvalidGraphic"); }
};

// A string list that refuses an operation (a row that cannot be added, an index out of range).
class EStringListError : public Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EStringListError"); }
};

namespace Messages {
inline const QString cannotInsertLine = QStringLiteral("Ne peut insérer une ligne");
inline const QString invalidIcon = QStringLiteral("Image icône incorrecte");
inline const QString invalidBitmap = QStringLiteral("Image bitmap incorrecte");
inline const QString invalidMetafile = QStringLiteral("Métafichier incorrect");
inline const QString streamReadError = QStringLiteral("Erreur de lecture du flux");
QString cannotOpenFile(const QString& path);
QString cannotCreateFile(const QString& path, const QString& reason);
// Why a file could not be written, from the system's error number: our own words for the usual
// causes, else the system's text.
QString reasonOf(int error);
QString unknownGraphicExtension(const QString& extension);
QString listIndexOutOfBounds(int index);
} // namespace Messages
