// The program's own start-up, run to its first idle moment and then ended, so that a benchmark
// can measure it as a whole process: the very function the program's main() runs.
#include "Application.h"
#include "QuitWhenIdle.h"
#include "Startup.h"

#include <QCoreApplication>

namespace {

void watchForIdle() {
    quitAtFirstIdleShowing([] { return Application ? Application->MainForm() : nullptr; });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForIdle)

int main(int argc, char** argv) {
    return runGlyphora(argc, argv);
}
