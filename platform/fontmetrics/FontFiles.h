#pragma once

#include "FontTables.h"

#include <QByteArray>
#include <optional>

// The line metrics of face faceIndex of a font file, read from the file once and kept by path
// and face: a later call reads the file again only when its modification time or size changed.
// Empty when the file cannot be read or parseFontMetrics() gives nothing for it.
std::optional<FontLineMetrics> fontFileLineMetrics(const QByteArray& path, int faceIndex);

// Whether face faceIndex of a font file says that every glyph has the same width
// (readFixedPitch()), read from the file each time. Empty when the file cannot be read or tells
// nothing of it.
std::optional<bool> fontFileFixedPitch(const QByteArray& path, int faceIndex);

// Sizes the metrics kept for as many faces at once: growing the table of a fill's thousands of
// faces step by step costs as much again as filling it.
void expectFontFaces(qsizetype count);
