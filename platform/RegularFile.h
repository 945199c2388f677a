#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

// Opens an outside file for reading into `file` and returns its size. Only a regular file, or a
// link to one, is opened: it is opened without waiting (a pipe with no writer would block an
// ordinary open) and then told by what it is, so that nothing can stand in for it between the
// two; a device, a pipe or a folder throws EFOpenError, as a file that cannot be opened does.
quint64 openRegularFile(const QString& path, QFile& file);

// Reads a whole outside file (a picture, a collection file) of at most maxBytes, opened as above.
// Returns nothing for a larger file, which the caller refuses in its own words, before a byte is
// read (and again should the file grow while it is read).
std::optional<QByteArray> readRegularFile(const QString& path, quint64 maxBytes);
