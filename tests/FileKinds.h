#pragma once

// What a path is on disk, for the tests of files written into pipes and devices.

#include <QFile>
#include <QString>
#include <sys/stat.h>

// What the path itself is, a link not followed: "file", "link", "pipe", "character device",
// "folder", "socket", "other", or "nothing".
inline QString fileKindOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link");
    if (S_ISREG(status.st_mode))
        return QStringLiteral("file");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("pipe");
    if (S_ISCHR(status.st_mode))
        return QStringLiteral("character device");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("folder");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("socket");
    return QStringLiteral("other");
}
