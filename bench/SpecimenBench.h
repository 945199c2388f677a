#pragma once

#include "ResultTable.h"

#include <QList>

// The specimen sheet of every installed family, written by the program's command line in a
// process of its own, as a user would: its wall-clock time, CPU time, pages, size and peak memory.
void registerSpecimenBenchmark();
void addSpecimenLine(const ResultCollector& results, QList<TableLine>& lines);
