#pragma once

#include "Application.h"

#include <memory>

namespace Ui {
class TFormLogo;
}

// The maker's window: the splash at start-up and the About box.
class TFormLogo : public TForm {
    Q_OBJECT
public:
    explicit TFormLogo(QWidget* parent = nullptr);
    ~TFormLogo() override;

    // Closing the About box takes its frame away again.
    void FormClose() override;

    // Shows the window and paints it completely before returning, with no event loop running.
    void showAndPaint();

    std::unique_ptr<Ui::TFormLogo> ui;
};

extern TFormLogo* FormLogo;
