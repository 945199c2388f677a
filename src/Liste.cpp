/*
 * Sets up the collection window and its handlers. Its list gets families appended from drops, from
 * text files and (through the speed buttons and menu) loses rows. Its "Cacher"/"Voir" button shows
 * or hides the main window. Its proof and help commands are passed on to the global Formprincipal,
 * which must exist before any of these handlers runs. A drop takes no data from the drag: it
 * appends the family named in the main window's name label.
 */
#include "Liste.h"

#include "Align.h"
#include "FamilyFile.h"
#include "Fontlist.h"
#include "MessageBoxes.h"
#include "OfficeCaption.h"
#include "WindowFonts.h"
#include "ui_Liste.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

TFormListe* FormListe = nullptr;

// Members start in declaration order, ui first. The comma expression runs setupUi before
// ui->ListBox1 is read, so the pointer fields get the designed widgets rather than null.
TFormListe::TFormListe(QWidget* parent)
    : TForm(parent), ui(std::make_unique<Ui::TFormListe>()),
      ListBox1((ui->setupUi(this), ui->ListBox1)), SpeedButtonCacher(ui->SpeedButtonCacher),
      Button1(ui->Button1), MSOfficeCaption1(new TMSOfficeCaption(this)) {
    setFont(secondaryWindowFont());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setClientSize(274, 244);
    setDesignedPosition(QPoint(286, 211));
    MSOfficeCaption1->setTexts(
        {QStringLiteral("Drevik's"), TMSOfficeCaption::FontKind::SystemBI},
        {QStringLiteral("Program -"), TMSOfficeCaption::FontKind::SystemB},
        {QStringLiteral("Orvak - Glyphora..."), TMSOfficeCaption::FontKind::System});
    (new TAlignment(centralWidget()))->dock(ui->Bevel1, TAlignment::Edge::Top);

    ui->SpeedButton1->setGlyph(QStringLiteral(":/resources/delete.bmp"));
    ui->SpeedButton2->setGlyph(QStringLiteral(":/resources/deleteall.bmp"));
    ListBox1->setStyle(TListBox::Style::Standard);
    ListBox1->setItemHeight(13);
    // The rows are drawn in the window's own font, which fits their 13 pixels.
    ListBox1->listFont() = TFont{interfaceFaceName,
                                 secondaryWindowFont().pointSize(),
                                 {},
                                 palette().color(QPalette::WindowText)};
    ListBox1->setDragMode(TListBox::DragMode::Automatic);
    // Both dialogs are set up through the same base pointer, so opening and saving share one
    // filter, the "txt" extension added to bare names, and the home folder as the start.
    for (TOpenDialog* dialog : std::initializer_list<TOpenDialog*>{&OpenDialog1, &SaveDialog1}) {
        dialog->Filter = QStringLiteral("Fichiers texte (*.txt);;Tous les fichiers (*)");
        dialog->DefaultExt = QStringLiteral("txt");
        dialog->InitialDir = QDir::homePath();
    }
    // The first time the window is active the focus goes to "Fermer", first in tab order.
    Button1->setFocus();
    connectHandlers();
}

TFormListe::~TFormListe() = default;

void TFormListe::connectHandlers() {
    // Each menu command below is joined to a handler. "Supprimer ligne", "Supprimer toutes les
    // lignes" and "Fermer" reuse the button handlers, so button and menu run one code path.
    connectHandler(ui->SpeedButton1, &QAbstractButton::clicked, this,
                   &TFormListe::SpeedButton1Click);
    connectHandler(ui->SpeedButton2, &QAbstractButton::clicked, this,
                   &TFormListe::SpeedButton2Click);
    connectHandler(SpeedButtonCacher, &QAbstractButton::clicked, this,
                   &TFormListe::SpeedButtonCacherClick);
    connectHandler(Button1, &QAbstractButton::clicked, this, &TFormListe::Button1Click);
    connectHandler(ui->Ouvrir1, &QAction::triggered, this, &TFormListe::Ouvrir1Click);
    connectHandler(ui->Enregistrersous1, &QAction::triggered, this,
                   &TFormListe::Enregistrersous1Click);
    connectHandler(ui->Epreuvedelaliste1, &QAction::triggered, this,
                   &TFormListe::Epreuvedelaliste1Click);
    connectHandler(ui->Supprimerligne1, &QAction::triggered, this, &TFormListe::SpeedButton1Click);
    connectHandler(ui->Supprimertoutesleslignes1, &QAction::triggered, this,
                   &TFormListe::SpeedButton2Click);
    connectHandler(ui->Fermer1, &QAction::triggered, this, &TFormListe::Button1Click);
    connectHandler(ui->Apropos1, &QAction::triggered, this, &TFormListe::Apropos1Click);
    connectHandler(ui->Vossuggestions1, &QAction::triggered, this,
                   &TFormListe::Vossuggestions1Click);
    connectHandler(ui->PagedacceuildOrvak1, &QAction::triggered, this,
                   &TFormListe::PagedacceuildOrvak1Click);
    // The list box reports drags through these callbacks, and the form methods decide acceptance
    // and what a drop appends.
    ListBox1->OnDragOver = [this](QObject* source, int x, int y, bool& accept) {
        ListBox1DragOver(source, x, y, accept);
    };
    ListBox1->OnDragDrop = [this](QObject* source, int x, int y) {
        ListBox1DragDrop(source, x, y);
    };
}

void TFormListe::SpeedButton1Click() {
    // Removes only the selected row; the others keep their order.
    ListBox1->Items()->Delete(ListBox1->ItemIndex());
}

void TFormListe::SpeedButton2Click() {
    ListBox1->Items()->Clear();
}

void TFormListe::SpeedButtonCacherClick() {
    // The button's Down state after the click tells which way to go. Down means the main window is
    // shown, and the caption then offers the opposite action.
    if (SpeedButtonCacher->Down()) {
        Formprincipal->show();
        SpeedButtonCacher->setText(QStringLiteral("Cacher Glyphora"));
    } else {
        Formprincipal->hide();
        SpeedButtonCacher->setText(QStringLiteral("Voir Glyphora"));
    }
}

void TFormListe::Button1Click() {
    Close();
}

void TFormListe::FormClose() {
    // Closing must not leave the program with no visible main window. If it was hidden, it is
    // shown, and the button is put back to Down with the matching caption so the next click hides
    // it again.
    if (!Formprincipal->Visible()) {
        Formprincipal->show();
        SpeedButtonCacher->setDown(true);
        SpeedButtonCacher->setText(QStringLiteral("Cacher Glyphora"));
    }
}

void TFormListe::ListBox1DragOver(QObject* source, int, int, bool& accept) {
    // Any TListBox as source is accepted, including this one; the drop position is ignored, as is
    // any other source.
    accept = qobject_cast<TListBox*>(source) != nullptr;
}

void TFormListe::ListBox1DragDrop(QObject*, int, int) {
    // The family comes from the main window's name label, not from the dragged row. So a drop adds
    // whatever family the label shows at that moment.
    appendFamilies({Formprincipal->FontLabel->text()});
}

void TFormListe::appendFamilies(const QStringList& families) {
    for (const QString& family : families)
        ListBox1->Items()->Add(family);
}

void TFormListe::Ouvrir1Click() {
    // The file's families are added after the existing rows, not in place of them; a cancelled
    // dialog changes nothing.
    if (OpenDialog1.Execute(this))
        appendFamilies(readFamilyFile(OpenDialog1.FileName()));
}

void TFormListe::Enregistrersous1Click() {
    // Rows are written in list order, so opening the file later rebuilds the same sequence.
    if (SaveDialog1.Execute(this))
        writeFamilyFile(SaveDialog1.FileName(), ListBox1->Items()->toStringList());
}

void TFormListe::Epreuvedelaliste1Click() {
    const QStringList families = ListBox1->Items()->toStringList();
    // With no rows there is nothing to prove: a message is shown and no proof window opens.
    if (families.isEmpty()) {
        ShowMessage(
            QStringLiteral("La liste est vide : ajoutez-y des typos pour en voir l'épreuve."));
        return;
    }
    Formprincipal->openProof(families);
}

void TFormListe::Apropos1Click() {
    // The help and contact commands run the main window's handlers, so both windows show the same
    // About box and contact the same places.
    Formprincipal->Apropos2Click();
}

void TFormListe::Vossuggestions1Click() {
    Formprincipal->Vossuggestions1Click();
}

void TFormListe::PagedacceuildOrvak1Click() {
    Formprincipal->PagedacceuildOrvak1Click();
}
