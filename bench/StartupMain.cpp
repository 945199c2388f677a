// The program's own start-up, run to its first idle moment and then ended, so that a benchmark
// can measure it as a whole process. src/Glyphora.cpp is built into this program with its main()
// renamed, so the start-up sequence is the program's, not a copy.
#include "Application.h"
#include "QuitWhenIdle.h"

#include <QCoreApplication>

int glyphoraMain(int argc, char** argv);

namespace {

void watchForIdle() {
    quitAtFirstIdleShowing([] { return Application ? Application->MainForm() : nullptr; });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForIdle)

int main(int argc, char** argv) {
    return glyphoraMain(argc, argv);
}
