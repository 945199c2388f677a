#pragma once

#include "ChildProcess.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// The modes this program runs in as a child of its own benchmarks, for the measures that need a
// fresh process: the mode's name is the first argument, and the child prints its figures on
// standard output, a "name value" line each. A figure it could not measure is not printed.
namespace ChildMode {
inline const QString firstFill = QStringLiteral("first-fill");
inline const QString tableReads = QStringLiteral("table-reads");
// Then "program" or "naive".
inline const QString paint = QStringLiteral("paint");
// Then "prepared" or "painted", and "held" for the key held down.
inline const QString page = QStringLiteral("page");
// Then the size in points.
inline const QString type = QStringLiteral("type");
inline const QString freeTypeFloor = QStringLiteral("freetype-floor");
inline const QString characterMap = QStringLiteral("character-map");
// Then which share of the installed families, and how many shares; it also prints a line for
// each difference it finds (HeightCheck.h).
inline const QString checkHeights = QStringLiteral("check-heights");
} // namespace ChildMode

// Runs the child mode the arguments name, to its exit code; empty when they name none.
std::optional<int> runChildMode(const QStringList& arguments);

// This program run again in a child mode, with extra environment variables.
ChildRun runInChildMode(const QStringList& arguments, const QProcessEnvironment& environment = {});

// The figures a child printed.
QHash<QString, double> figuresOf(const ChildRun& run);
