#include "Liste.h"

#include "ui_Liste.h"

TFormListe* FormListe = nullptr;

TFormListe::TFormListe(QWidget* parent)
    : TForm(parent), ui(std::make_unique<Ui::TFormListe>()),
      ListBox1((ui->setupUi(this), ui->ListBox1)) {
    setClientSize(274, 244);
    ListBox1->setStyle(TListBox::Style::Standard);
    ListBox1->setItemHeight(13);
}

TFormListe::~TFormListe() = default;
