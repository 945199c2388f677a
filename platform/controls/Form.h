#pragma once

#include "WindowPlacement.h"

#include <QMainWindow>
#include <optional>

class QPushButton;

// A window of the program, built from its stored layout. Its creation handler runs once the
// program-wide instance variable has been set (see TApplication::CreateForm).
class TForm : public QMainWindow {
    Q_OBJECT
public:
    enum class Position { Designed, ScreenCenter };
    enum class BorderStyle { Single, None, Dialog };

    explicit TForm(QWidget* parent = nullptr);

    virtual void FormCreate() {}
    virtual void FormActivate() {}
    // Runs on every close; a secondary window is then hidden, the main window ends the program.
    virtual void FormClose() {}

    // Makes the window visible and brings it to the front and active, also out of the iconified
    // state a window manager may have put it in; its place, size and contents stay as they were.
    void Show();
    void Close() { close(); }
    bool Visible() const { return isVisible(); }

    // Where the window's frame goes when it is first shown: the laid-out place, or the middle of
    // the screen. Later showings keep the window where it is.
    void setPosition(Position position) { m_position = position; }
    void setDesignedPosition(const QPoint& topLeft);
    // Fixes the client area (below the menu bar) to the laid-out size; the window is not resizable.
    void setClientSize(int width, int height);

    // Changing the border re-creates the window with the new frame at the same place and with the
    // same outer size: the frame takes its room from the client area.
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);

    // Shows the window modally and returns once it has been closed; the window that was active
    // before is active again.
    void ShowModal();

    // Enter without modifiers clicks the focused push button, or else this default button.
    void setDefaultButton(QPushButton* button) { m_defaultButton = button; }

    // Writes the window state; the outer size read right after is already the new state's, also
    // while the window manager has not answered (or when there is none). Writing the normal state
    // to a normal window does nothing; a maximised window moved since is put back in place.
    void setMaximized(bool maximized);
    bool maximized() const { return m_maximized; }
    // The outer size: frame, title bar and menu bar included.
    QSize outerSize() const;
    // The window with its frame, once the frame is known; without it until then.
    QRect outerRect() const;

signals:
    void hidden();
    // The window state changed, by the program or by the window manager.
    void windowStateChanged(Qt::WindowStates previous, Qt::WindowStates current);
    // The window was closed; its close handler has run.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // A window manager keeps a stay-on-top window above every other window, the dialogs of the
    // other windows included; such a window steps down while a modal window blocks it.
    void keepOnTopUnlessBlocked(bool blocked);
    void fixClientSize();
    void fixClientSizeAt(const QSize& size);
    // What the window's showing asks for: its laid-out place or the screen's middle the first
    // time, the place and outer size a change of border kept.
    WindowPlacement::Goal placingGoal() const;
    // Puts the window (frame excluded) at this geometry, its client area fitted to the size.
    void putAt(const QRect& place);
    // Places the window again for what the window manager reports of it now.
    void followWindowManager();

    Position m_position = Position::Designed;
    std::optional<QPoint> m_designedFramePosition;
    BorderStyle m_borderStyle = BorderStyle::Single;
    bool m_shownBefore = false;
    bool m_closing = false;
    bool m_maximized = false;
    QSize m_clientSize;
    QRect m_knownOuter;                           // the outer rectangle as last seen on screen
    std::optional<QRect> m_outerToKeep;           // by the next showing, after a change of border
    std::optional<QPoint> m_normalClientPosition; // where the window stood before maximising
    QPushButton* m_defaultButton = nullptr;
    WindowPlacement m_placement;
};
