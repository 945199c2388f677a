#include "Startup.h"

#include "Application.h"
#include "ErrorGuard.h"
#include "FamilyFilter.h"
#include "Fonts.h"
#include "SpecimenCommand.h"
#include "WindowSystem.h"

#include "Fontlist.h"
#include "Liste.h"
#include "logo.h"

#include <QApplication>
#include <QTimer>

namespace {

// Once the windows are up: the font files and folders named on the command line opened in the
// main window, then what the filter window asks of the faces shown read on a thread of its own,
// off the way to the first painted screen. In that order: the opening's dialogs run events, and
// a reading of the installed faces begun meanwhile would be waited for, then thrown away.
void afterStartUp(const QStringList& fontPaths) {
    if (!fontPaths.isEmpty())
        runGuarded([&] { Formprincipal->openFonts(fontPaths); });
    startReadingInstalledFaceFacts();
}

} // namespace

void startGlyphora(TApplication& application) {
    TFormLogo* splash = application.own(std::make_unique<TFormLogo>());
    splash->showAndPaint();
    application.setTitle(QStringLiteral("Glyphora"));
    application.loadIcon(QStringLiteral("Glyphora.ico"));
    application.CreateForm(Formprincipal);
    application.CreateForm(FormListe);
    application.CreateForm(FormLogo);
    splash->hide();
    application.destroy(splash);
}

int runGlyphora(int argc, char** argv) {
    if (isCommandLineRun(argc, argv))
        return runCommandLine(argc, argv);
    // Read before Qt takes its own options out of argv.
    const QStringList fontPaths = fontPathsToOpen(argc, argv);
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
    QTimer::singleShot(0, [fontPaths] { afterStartUp(fontPaths); });
    return application.Run();
}
