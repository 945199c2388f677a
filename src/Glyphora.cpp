// Program entry.
#include "Startup.h"

int main(int argc, char** argv) {
    return runGlyphora(argc, argv);
}
