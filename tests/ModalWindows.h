#pragma once

#include "Dialogs.h"
#include "FontCatalogue.h"
#include "Fontlist.h"
#include "Liste.h"
#include "MessageBoxes.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

// Opens one of the program's modal windows as a user would; returns once it has been closed.
using OpenModal = std::function<void()>;
Q_DECLARE_METATYPE(OpenModal)

// "Exporter en PDF..." of a sheet long enough for the export to show its progress dialog.
inline void exportALongSheet() {
    QStringList families;
    while (families.size() < 20000)
        families += installedFontList();
    Formprincipal->ListBox1->Items()->Assign(families);
    Formprincipal->Edittext->setText(
        QStringLiteral("Portez ce vieux whisky au juge blond qui fume. ").repeated(6));
    QTemporaryDir folder;
    const FileDialogRunner real = setFileDialogRunner([&](QFileDialog&) {
        return std::optional(QStringList{folder.filePath(QStringLiteral("long.pdf"))});
    });
    Formprincipal->ExporterenPDF1Click();
    setFileDialogRunner(real);
}

// The column "openModal" of a test table, a row for every kind of modal window the program
// opens: Qt's own dialogs, the message boxes and the About box.
inline void addModalWindowRows() {
    QTest::addColumn<OpenModal>("openModal");
    QTest::newRow("colour dialog") << OpenModal([] { Formprincipal->PanelCouleurDblClick(); });
    QTest::newRow("picture dialog") << OpenModal([] { Formprincipal->BitBtn1Click(); });
    QTest::newRow("PDF save dialog") << OpenModal([] { Formprincipal->ExporterenPDF1Click(); });
    QTest::newRow("export progress") << OpenModal(exportALongSheet);
    QTest::newRow("collection file dialog") << OpenModal([] { FormListe->Ouvrir1Click(); });
    QTest::newRow("font files dialog")
        << OpenModal([] { Formprincipal->Ouvrirdespolices1Click(); });
    QTest::newRow("font folder dialog")
        << OpenModal([] { Formprincipal->Ouvrirundossierdepolices1Click(); });
    QTest::newRow("question box") << OpenModal([] {
        // The real box: no recorder answers questions in the tests' application.
        Confirm({QStringLiteral("Installer la famille « DejaVu Sans » pour vous seul ?"),
                 QStringLiteral("Installer")});
    });
    QTest::newRow("error box") << OpenModal([] {
        // The real box, in place of the recorder that the tests' application puts there.
        const ModalBoxPresenter recorder = setModalBoxPresenter({});
        presentModalBox({ModalBox::Kind::Error, QStringLiteral("Glyphora"),
                         QStringLiteral("Ne peut ouvrir le fichier absente.bmp.")});
        setModalBoxPresenter(recorder);
    });
    QTest::newRow("About box") << OpenModal([] { Formprincipal->Apropos2Click(); });
}
