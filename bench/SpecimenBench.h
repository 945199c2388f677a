#pragma once

// The specimen sheet of every installed family, written by the program's command line in a
// process of its own, as a user would: its wall-clock time, CPU time, pages, size and peak memory.
// Its figures are "specimen/installed" and its counters cpu_seconds, pages, bytes and peak_bytes.
void registerSpecimenBenchmark();
