/*
 * Creates the program's application object and its two windows in the order start-up creates them,
 * with modal boxes printed to standard error. It times the main window's creation from its
 * formCreating signal until CreateForm returns.
 */
#include "ProgramWindows.h"

#include "Fontlist.h"
#include "Liste.h"
#include "MessageBoxes.h"

#include <QElapsedTimer>
#include <cstdio>

ProgramWindows::ProgramWindows() {
    installInterfaceFonts();
    setModalBoxPresenter(
        [](const ModalBox& box) { std::fprintf(stderr, "box: %s\n", qPrintable(box.text)); });
    m_application = std::make_unique<TApplication>();
    QElapsedTimer fill;
    const QMetaObject::Connection timing =
        QObject::connect(m_application.get(), &TApplication::formCreating, [&](TForm* form) {
            if (form == Formprincipal)
                fill.start();
        });
    m_application->CreateForm(Formprincipal);
    m_startupFill = fill.nsecsElapsed();
    // The lambda holds the local timer by reference, so it is disconnected before the constructor
    // returns and the timer goes out of scope.
    QObject::disconnect(timing);
    m_application->CreateForm(FormListe);
}

ProgramWindows::~ProgramWindows() {
    // The global window pointers are cleared once the application object is gone.
    m_application.reset();
    Formprincipal = nullptr;
    FormListe = nullptr;
}

TFormprincipal& ProgramWindows::mainWindow() const {
    return *Formprincipal;
}
