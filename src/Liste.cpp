#include "Liste.h"

#include "Align.h"
#include "Controls.h"
#include "Fontlist.h"
#include "OfficeCaption.h"
#include "WindowFonts.h"
#include "ui_Liste.h"

#include <QLabel>
#include <QPushButton>

TFormListe* FormListe = nullptr;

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
    ListBox1->setDragMode(TListBox::DragMode::Automatic);
    // The first time the window is active the focus goes to "Fermer", first in tab order.
    Button1->setFocus();
    connectHandlers();
}

TFormListe::~TFormListe() = default;

void TFormListe::connectHandlers() {
    const auto onClick = [this](QAbstractButton* button, void (TFormListe::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, guarded(this, handler));
    };
    const auto onTrigger = [this](QAction* item, void (TFormListe::*handler)()) {
        connect(item, &QAction::triggered, this, guarded(this, handler));
    };
    onClick(ui->SpeedButton1, &TFormListe::SpeedButton1Click);
    onClick(ui->SpeedButton2, &TFormListe::SpeedButton2Click);
    onClick(SpeedButtonCacher, &TFormListe::SpeedButtonCacherClick);
    onClick(Button1, &TFormListe::Button1Click);
    onTrigger(ui->Supprimerligne1, &TFormListe::SpeedButton1Click);
    onTrigger(ui->Supprimertoutesleslignes1, &TFormListe::SpeedButton2Click);
    onTrigger(ui->Fermer1, &TFormListe::Button1Click);
    onTrigger(ui->Apropos1, &TFormListe::Apropos1Click);
    onTrigger(ui->Vossuggestions1, &TFormListe::Vossuggestions1Click);
    onTrigger(ui->PagedacceuildOrvak1, &TFormListe::PagedacceuildOrvak1Click);
    ListBox1->OnDragOver = [this](QObject* source, int x, int y, bool& accept) {
        ListBox1DragOver(source, x, y, accept);
    };
    ListBox1->OnDragDrop = [this](QObject* source, int x, int y) {
        ListBox1DragDrop(source, x, y);
    };
}

void TFormListe::SpeedButton1Click() {
    ListBox1->Items()->Delete(ListBox1->ItemIndex());
}

void TFormListe::SpeedButton2Click() {
    ListBox1->Items()->Clear();
}

void TFormListe::SpeedButtonCacherClick() {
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
    if (!Formprincipal->Visible()) {
        Formprincipal->show();
        SpeedButtonCacher->setDown(true);
        SpeedButtonCacher->setText(QStringLiteral("Cacher Glyphora"));
    }
}

void TFormListe::ListBox1DragOver(QObject* source, int, int, bool& accept) {
    accept = qobject_cast<TListBox*>(source) != nullptr;
}

void TFormListe::ListBox1DragDrop(QObject*, int, int) {
    ListBox1->Items()->Add(Formprincipal->FontLabel->text());
}

void TFormListe::Apropos1Click() {
    Formprincipal->Apropos2Click();
}

void TFormListe::Vossuggestions1Click() {
    Formprincipal->Vossuggestions1Click();
}

void TFormListe::PagedacceuildOrvak1Click() {
    Formprincipal->PagedacceuildOrvak1Click();
}
