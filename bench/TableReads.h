#pragma once

#include <QByteArray>
#include <QList>

struct FontFaceFile;

// The least work that reading line metrics from font files can take: open each file, read the
// table directory of its face and the head, hhea and OS/2 tables, close it. Returns how many
// tables were read, so that the work cannot be optimised away.
int readMetricTables(const QList<FontFaceFile>& faces);
