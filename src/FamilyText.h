#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The families a collection file's bytes hold: UTF-8, one family a line. Takes "\r\n" line ends
// and a byte-order mark too, as editors write them; names lose the spaces and tabs around them,
// and lines left empty are skipped. Throws an Exception naming the file (path) when the bytes are
// not UTF-8 text.
QStringList familiesOfText(const QByteArray& bytes, const QString& path);
