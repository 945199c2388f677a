#pragma once

#include <QString>

// The bench's own options; Google Benchmark's are left to it.
struct Options {
    // Where make_font_families.py wrote the generated families; without it, the runs that need
    // them are not registered.
    QString scaleFontsFolder;
    bool checkHeights = true;
};

// Reads --scale-fonts=<folder> and --no-height-check, and removes them from the arguments.
Options readOptions(int& argc, char** argv);
