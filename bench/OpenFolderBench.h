#pragma once

#include <QString>

// Opening a folder of 1,000 generated font files that are not installed (folder-00 of the
// generated families), in this process, after the same files were read by fontconfig alone:
// - "open/folder": the program's opening, step by step, each step's time a counter and their sum
//   the iteration's time: the reading of the files (read_ns, scanFontFiles) for now (counters
//   files and faces);
// - its counter floor_ns: fontconfig reading each of the folder's files (FcFreeTypeQueryAll), the
//   reference, listed beforehand;
// - "open/other-files": the same of a folder of 10,000 small text files that are no fonts, made
//   for the run.
// Registered only with the generated families.
void registerOpenFolderBenchmarks(const QString& scaleFontsFolder);
