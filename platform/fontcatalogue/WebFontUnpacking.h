#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

// A web font (WOFF, WOFF 2) holds a compressed sfnt, which FreeType unpacks as it opens the file,
// but HarfBuzz, Pango and cairo read a font file as it lies, and cannot. So an opened web font is
// drawn from an sfnt file of its own: the tables FreeType unpacked, written as an sfnt.

enum class WebFont { Woff, Woff2 };

// The kind of web font a file is, by its first four bytes; nothing for any other file.
std::optional<WebFont> webFontOf(const uchar* firstFourBytes);

// Writes the font of the web font at `path` (a regular file) as an sfnt file at `unpackedPath`;
// false when it holds no font that unpacks (a WOFF of several faces included) or the file cannot
// be written (nothing is left then).
bool unpackWebFont(WebFont kind, const QByteArray& path, const QByteArray& unpackedPath);
