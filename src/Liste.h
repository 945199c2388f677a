#pragma once

#include "Application.h"
#include "ListBox.h"

#include <memory>

namespace Ui {
class TFormListe;
}

// The collection window: the list of families the user has chosen.
class TFormListe : public TForm {
    Q_OBJECT
public:
    explicit TFormListe(QWidget* parent = nullptr);
    ~TFormListe() override;

    std::unique_ptr<Ui::TFormListe> ui;
    TListBox* const ListBox1;
};

extern TFormListe* FormListe;
