#pragma once

#include <QToolButton>

// A speed button: worked with the mouse alone, never reached by Tab. When it has a group of its
// own with "all up" allowed, each click flips its down state before the click is reported.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    bool Down() const { return isChecked(); }
    // Writing the state from code reports no click.
    void setDown(bool down) { setChecked(down); }
    // The button's picture; its white pixels are drawn transparent.
    void setGlyph(const QString& path);
};
