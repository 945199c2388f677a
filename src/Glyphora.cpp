// Program entry and the start-up sequence.
#include "Fontlist.h"
#include "Liste.h"
#include "logo.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qtApplication(argc, argv);
    installInterfaceFaceSubstitution();
    TApplication application; // builds the installed font list
    try {
        TFormLogo* splash = application.own(std::make_unique<TFormLogo>());
        splash->showAndPaint();
        application.setTitle(QStringLiteral("Glyphora"));
        application.loadIcon(QStringLiteral("Glyphora.ico"));
        application.CreateForm(Formprincipal);
        application.CreateForm(FormListe);
        application.CreateForm(FormLogo);
        splash->hide();
        application.destroy(splash);
    } catch (...) {
        application.ShowFatalError(std::current_exception());
        return 1;
    }
    return application.Run();
}
