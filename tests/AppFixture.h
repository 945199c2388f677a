#pragma once

#include "Edit.h"
#include "Fontlist.h"
#include "Image.h"
#include "Liste.h"
#include "MessageBoxes.h"
#include "Panel.h"
#include "SpeedButton.h"
#include "logo.h"

#include <QList>
#include <QTest>
#include <memory>

// The program's three windows created as start-up creates them, with the modal boxes recorded
// instead of shown.
class AppFixture {
public:
    AppFixture() {
        installInterfaceFonts();
        m_previousPresenter =
            setModalBoxPresenter([this](const ModalBox& box) { boxes.append(box); });
        application = std::make_unique<TApplication>();
        application->setTitle(QStringLiteral("Glyphora"));
        application->CreateForm(Formprincipal);
        application->CreateForm(FormListe);
        application->CreateForm(FormLogo);
    }

    ~AppFixture() {
        application.reset();
        Formprincipal = nullptr;
        FormListe = nullptr;
        FormLogo = nullptr;
        setModalBoxPresenter(m_previousPresenter);
    }

    // Shows the main window and waits until it can take input.
    static bool showMainWindow() {
        Formprincipal->show();
        return QTest::qWaitForWindowExposed(Formprincipal);
    }

    QList<ModalBox> boxes;
    std::unique_ptr<TApplication> application;

private:
    ModalBoxPresenter m_previousPresenter;
};
