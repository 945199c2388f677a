#pragma once

#include "FontFileScan.h"

#include <QStringList>

// Fonts opened from files, shown in place of the installed ones until the user lets them go.
//
// While they are shown, fontconfig's current configuration is one of the installed
// configuration's own rules whose fonts are the opened faces and the faces of the families the
// windows are drawn with, and Qt has read its font database again from it. So every part of the
// program that asks Qt or fontconfig (the rows, their heights, the faces rowFace() gives, the
// filters, the details, the character map, the proof and the sheet) sees the opened faces as it
// sees installed ones, and a family both installed and opened is drawn from the opened file.
// Qt's application fonts would add the files beside the installed faces instead: a family of both
// would then be drawn from whichever Qt prefers, and every face it had loaded would stay as it was.
//
// Called on the user-interface thread (or the command line's) while no other thread loads a font.

// Shows the faces read, in place of whatever was shown. With no face read, changes nothing and
// returns false.
bool showOpenedFonts(FontFileScan scan);

// Shows the installed fonts again (the configuration fontconfig started with).
void showInstalledFonts();

// Whether opened fonts are shown.
bool openedFontsShown();

// The font list of the opened fonts, as the installed list is sorted, without the entry
// "Default": the families of the opened faces.
QStringList openedFontList();

// The opened files that hold faces of a family (any of its names), in the order read: a web
// font's own file, not the one unpacked from it.
QStringList openedFilesOf(const QString& family);

// The file the user opened that a face shown is read from: the web font for the sfnt unpacked
// from it, else the file itself.
QString openedFileOf(const QString& faceFile);

// The font list shown: the opened one while opened fonts are shown, else the installed one built
// at start-up.
QStringList shownFontList(const QStringList& installed);
