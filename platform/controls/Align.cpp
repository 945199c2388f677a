/*
 * Lays docked children into the parent's contents rectangle and redoes the layout on each resize
 * of the parent. Top controls go first, then bottom, left and client, each group in docking order,
 * every one taking its band from the room left over.
 */
#include "Align.h"

#include <QEvent>
#include <QWidget>

TAlignment::TAlignment(QWidget* parent) : QObject(parent), m_parent(parent) {
    parent->installEventFilter(this);
}

void TAlignment::dock(QWidget* control, Edge edge) {
    m_docked.append({control, edge});
    realign();
}

void TAlignment::realign() {
    QRect room = m_parent->contentsRect();
    // A control keeps its own height (top, bottom) or width (left). A client control takes what
    // remains, so several client controls overlap.
    for (Edge edge : {Edge::Top, Edge::Bottom, Edge::Left, Edge::Client}) {
        for (const Docked& docked : m_docked) {
            if (docked.edge != edge)
                continue;
            QWidget* control = docked.control;
            const int height = control->height();
            const int width = control->width();
            switch (edge) {
            case Edge::Top:
                control->setGeometry(room.left(), room.top(), room.width(), height);
                room.setTop(room.top() + height);
                break;
            case Edge::Bottom:
                // QRect's bottom is inclusive. In a room spanning 0..99, a 20-high bar lands at y
                // 80 and the room's bottom becomes 79.
                control->setGeometry(room.left(), room.bottom() + 1 - height, room.width(), height);
                room.setBottom(room.bottom() - height);
                break;
            case Edge::Left:
                control->setGeometry(room.left(), room.top(), width, room.height());
                room.setLeft(room.left() + width);
                break;
            case Edge::Client:
                control->setGeometry(room);
                break;
            }
        }
    }
}

bool TAlignment::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_parent && event->type() == QEvent::Resize)
        realign();
    // Returning false lets the resize still reach the parent.
    return false;
}
