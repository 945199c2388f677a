#pragma once

#include <QWidget>

// A bevel drawn as a single etched line along its top edge, as separators under a menu bar are.
class TBevel : public QWidget {
    Q_OBJECT
public:
    explicit TBevel(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};
