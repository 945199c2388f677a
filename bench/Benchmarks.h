#pragma once

struct Options;
class ProgramWindows;

// Registers every benchmark the options ask for with Google Benchmark. The in-process ones work
// on the parent's own program windows, which outlive the run.
void registerBenchmarks(const Options& options, ProgramWindows& windows);
