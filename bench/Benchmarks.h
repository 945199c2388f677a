#pragma once

#include <QString>

struct Options;
class ProgramWindows;

// Registers every benchmark the options ask for with Google Benchmark. The in-process ones work
// on the parent's own program windows, which outlive the run.
void registerBenchmarks(const Options& options, ProgramWindows& windows);

// The name part typed into the filter window for the filtered fill: a filter that passes a good
// share of the installed families.
inline const QString filteredNamePart = QStringLiteral("Sans");
