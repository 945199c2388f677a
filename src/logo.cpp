#include "logo.h"

#include "Align.h"
#include "Maker.h"
#include "WindowFonts.h"
#include "ui_logo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QWindow>

TFormLogo* FormLogo = nullptr;

namespace {

void paintBand(QWidget* band, Qt::GlobalColor colour) {
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(palette);
}

} // namespace

TFormLogo::TFormLogo(QWidget* parent) : TForm(parent), ui(std::make_unique<Ui::TFormLogo>()) {
    ui->setupUi(this);
    setFont(secondaryWindowFont());
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setBorderStyle(BorderStyle::None);
    setClientSize(397, 289);
    setPosition(Position::ScreenCenter);

    auto* bands = new TAlignment(centralWidget());
    bands->dock(ui->Panel1, TAlignment::Edge::Top);
    bands->dock(ui->Panel2, TAlignment::Edge::Top);
    bands->dock(ui->Panel3, TAlignment::Edge::Client);
    paintBand(ui->Panel1, Qt::white);
    paintBand(ui->Panel2, Qt::black);
    paintBand(ui->Panel3, Qt::white);

    ui->Image2->setPixmap(QPixmap(QStringLiteral(":/resources/emblem.bmp")));
    ui->Image1->setPixmap(QPixmap(QStringLiteral(":/resources/logo.bmp")));
    ui->Label1->setText(Maker::creditLine);
    ui->Label2->setText(QStringLiteral("Developpeur : ") + Maker::developer);
    ui->Label4->setText(QStringLiteral("Mail : ") + Maker::mailAddress);
    ui->Label5->setText(QStringLiteral("Web : ") + Maker::homePage);
    // The labels take the width of their text. The substitute face is a little wider than the
    // one the layout was drawn with, so "Version : 1.02" may also grow past its 65 pixels.
    for (QLabel* label : {ui->Label1, ui->Label2, ui->Label4, ui->Label5})
        label->adjustSize();
    ui->Label3->resize(qMax(ui->Label3->width(), ui->Label3->sizeHint().width()),
                       ui->Label3->height());
    // The About box's title bar shows no icon.
    QPixmap noIcon(16, 16);
    noIcon.fill(Qt::transparent);
    setWindowIcon(QIcon(noIcon));
}

TFormLogo::~TFormLogo() = default;

void TFormLogo::FormClose() {
    setBorderStyle(BorderStyle::None);
}

void TFormLogo::showAndPaint() {
    show();
    // A new window can be painted only once the display has mapped it; wait for that (never for
    // user input) a bounded time, then paint it in full.
    const QDeadlineTimer deadline(1000);
    while (windowHandle() && !windowHandle()->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
}
