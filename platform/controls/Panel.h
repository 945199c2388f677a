#pragma once

#include <QColor>
#include <QFrame>

// A panel: a frame filled with its colour, with bevels or a border, reporting double-clicks.
class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

    QColor Color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QColor m_color;
};
