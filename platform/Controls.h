#pragma once

#include "Picture.h"

#include <QFrame>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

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

// An image control holding a picture; with auto-size on it takes the size of every picture
// loaded into it that has a width and a height.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    const TPicture& Picture() const { return m_picture; }
    // Loads a file into the picture; on failure throws and keeps the old picture and size.
    void loadPicture(const QString& path);

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }

private:
    TPicture m_picture;
    bool m_autoSize = false;
};

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// A one-line text box with a letter-case mode: setting the mode converts the whole text at once,
// and every later input is converted as well.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

    TEditCharCase CharCase() const { return m_charCase; }
    void setCharCase(TEditCharCase charCase);

private:
    TEditCharCase m_charCase = TEditCharCase::ecNormal;
};

// A bevel drawn as a single etched line along its top edge, as separators under a menu bar are.
class TBevel : public QWidget {
    Q_OBJECT
public:
    explicit TBevel(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};
