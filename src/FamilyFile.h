#pragma once

#include <QString>
#include <QStringList>

// The families of a text file: UTF-8, one family a line. Takes "\r\n" line ends and a byte-order
// mark too, as editors write them, and skips empty lines. Throws EFOpenError when the file cannot
// be read (a folder, a device, a pipe: only a plain file is read) and an Exception when it is not
// UTF-8 text.
QStringList readFamilyFile(const QString& path);
