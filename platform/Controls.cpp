#include "Controls.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent) : QFrame(parent), m_color(palette().color(QPalette::Window)) {}

void TPanel::setColor(const QColor& color) {
    m_color = color;
    update();
}

void TPanel::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), m_color);
    }
    QFrame::paintEvent(event);
}

void TPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::loadPicture(const QString& path) {
    m_picture.LoadFromFile(path);
    if (m_autoSize && m_picture.Width() > 0 && m_picture.Height() > 0)
        resize(m_picture.Width(), m_picture.Height());
}
