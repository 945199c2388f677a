#pragma once

#include <QString>

// The specimen sheet written by the program's command line in a process of its own, as a user
// would: its wall-clock time, CPU time, pages, size and peak memory, in the counters cpu_seconds,
// pages, bytes and peak_bytes. "specimen/installed" is the sheet of every installed family,
// "specimen/installed-one-document" the same written as one PDF document however long, and,
// given the folder of the generated families, "specimen/generated/20000" the sheet of 20,000.
void registerSpecimenBenchmarks(const QString& scaleFontsFolder);
