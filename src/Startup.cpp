#include "Startup.h"

#include "Application.h"
#include "FamilyFilter.h"
#include "Fonts.h"
#include "SpecimenCommand.h"
#include "WindowSystem.h"

#include "Fontlist.h"
#include "Liste.h"
#include "logo.h"

#include <QApplication>
#include <QTimer>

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
    // What the filter window asks of the installed faces is read on a thread of its own, off
    // the way to the first painted screen.
    QTimer::singleShot(0, &startReadingInstalledFaceFacts);
    return application.Run();
}
