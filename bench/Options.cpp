/*
 * Takes the bench's own options out of argv and packs the remaining arguments, in their order, for
 * Google Benchmark.
 */
#include "Options.h"

#include <QDir>

Options readOptions(int& argc, char** argv) {
    Options options;
    // kept starts at 1 to keep the program's name. For "prog --no-height-check
    // --benchmark_filter=x", argc becomes 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String("--scale-fonts=")))
            options.scaleFontsFolder = QDir(argument.section(u'=', 1)).absolutePath();
        else if (argument == QLatin1String("--no-height-check"))
            options.checkHeights = false;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return options;
}
