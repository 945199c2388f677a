// Program entry: start-up, the event loop, and the way out.
#include "Application.h"
#include "Fonts.h"
#include "Startup.h"
#include "WindowSystem.h"

#include <QApplication>

int main(int argc, char** argv) {
    chooseWindowSystem(argc, argv);
    QApplication qtApplication(argc, argv);
    installInterfaceFonts();
    TApplication application; // builds the installed font list
    try {
        startGlyphora(application);
    } catch (...) {
        application.ShowFatalError(std::current_exception());
        return 1;
    }
    return application.Run();
}
