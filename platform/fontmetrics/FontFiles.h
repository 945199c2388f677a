#pragma once

#include "FontTables.h"

#include <QByteArray>
#include <optional>

// The line metrics of face faceIndex of a font file, read from the file once and kept by path
// and face: a later call reads the file again only when its modification time or size changed.
// Empty when the file cannot be read or parseFontMetrics() gives nothing for it.
std::optional<FontLineMetrics> fontFileLineMetrics(const QByteArray& path, int faceIndex);
