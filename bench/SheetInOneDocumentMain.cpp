// The program with its sheets written as one PDF document, however long, as they were before
// they were written in parts: the reference of the sheet's benchmark.
#include "Specimen.h"
#include "Startup.h"

#include <limits>

int main(int argc, char** argv) {
    sheetPartLimits() = {std::numeric_limits<qsizetype>::max(), std::numeric_limits<qint64>::max()};
    return runGlyphora(argc, argv);
}
