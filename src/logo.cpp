#include "logo.h"

#include "ui_logo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWindow>

TFormLogo* FormLogo = nullptr;

TFormLogo::TFormLogo(QWidget* parent) : TForm(parent), ui(std::make_unique<Ui::TFormLogo>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setClientSize(397, 289);
    setPosition(Position::ScreenCenter);
}

TFormLogo::~TFormLogo() = default;

void TFormLogo::showAndPaint() {
    show();
    // A new window can be painted only once the display has mapped it; wait for that (never for
    // user input) a bounded time, then paint it in full.
    const QDeadlineTimer deadline(1000);
    while (windowHandle() && !windowHandle()->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
}
