#pragma once

#include <QString>
#include <QStringList>

// Collection files: UTF-8 text, one family a line.

// The families of a text file, as familiesOfText() reads them (FamilyText.h). Throws EFOpenError
// when the file cannot be read (a folder, a device, a pipe: only a plain file is read), an
// Exception when it is not UTF-8 text or too large for a list of families.
QStringList readFamilyFile(const QString& path);

// Writes the families one a line, through a file that replaces the old one only once it is
// complete: a failed write leaves an existing file as it was. Throws EFCreateError when it fails.
void writeFamilyFile(const QString& path, const QStringList& families);
