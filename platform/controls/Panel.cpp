/*
 * Fills the frame's contents with its colour before the frame draws its border over it, and
 * reports double-clicks after the base handling.
 */
#include "Panel.h"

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
