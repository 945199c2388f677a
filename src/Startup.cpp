#include "Startup.h"

#include "Fontlist.h"
#include "Liste.h"
#include "logo.h"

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
