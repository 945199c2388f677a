#pragma once

#include "Exceptions.h"

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <exception>
#include <memory>
#include <vector>

class QPushButton;
class QWindow;

// A window of the program, built from its stored layout. Its creation handler runs once the
// program-wide instance variable has been set (see TApplication::CreateForm).
class TForm : public QMainWindow {
    Q_OBJECT
public:
    enum class Position { Designed, ScreenCenter };

    explicit TForm(QWidget* parent = nullptr);

    virtual void FormCreate() {}
    virtual void FormActivate() {}
    // Runs on every close; a secondary window is then hidden, the main window ends the program.
    virtual void FormClose() {}

    void Close() { close(); }
    bool Visible() const { return isVisible(); }
    void setPosition(Position position) { m_position = position; }
    // Fixes the client area (below the menu bar) to the laid-out size; the window is not resizable.
    void setClientSize(int width, int height);

    // Enter without modifiers clicks the focused push button, or else this default button.
    void setDefaultButton(QPushButton* button) { m_defaultButton = button; }

    // Writes the window state; the outer size read right after is already the new state's, also
    // while the window manager has not answered (or when there is none). Writing the state the
    // window already has does nothing.
    void setMaximized(bool maximized);
    bool maximized() const { return windowState().testFlag(Qt::WindowMaximized); }
    // The outer size: frame, title bar and menu bar included.
    QSize outerSize() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fixClientSize();
    void centreOnScreen();

    Position m_position = Position::Designed;
    bool m_shownBefore = false;
    bool m_centringAwaitsFrame = false;
    QSize m_centredOuterSize;
    QSize m_clientSize;
    QPushButton* m_defaultButton = nullptr;
};

// The application object: title, icon, the windows it owns, the event loop and the error boxes.
class TApplication : public QObject {
    Q_OBJECT
public:
    // Needs a QApplication; builds the installed font list once.
    TApplication();
    ~TApplication() override;

    const QString& Title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // Loads the application icon from a file; throws with the icon reader's message.
    void loadIcon(const QString& path);

    // Builds a window, sets the instance variable, then runs its creation handler; errors in the
    // handler go to the error box. The first window created this way is the main window.
    template <class Form> void CreateForm(Form*& instance) {
        auto form = std::make_unique<Form>();
        instance = form.get();
        adopt(std::move(form), true);
        run([&] { instance->FormCreate(); });
    }

    // Takes a window that was created directly (not the main window, whatever the order).
    template <class Form> Form* own(std::unique_ptr<Form> form) {
        Form* raw = form.get();
        adopt(std::move(form), false);
        return raw;
    }
    // Destroys a window that the application owns.
    void destroy(TForm* form);

    TForm* MainForm() const { return m_mainForm; }
    // Shows the main window and dispatches events until it closes; returns the exit code.
    int Run();
    void Terminate();

    // Calls f, handing any error to the application-wide error box instead of letting it unwind.
    template <class F> void run(F&& f) noexcept {
        try {
            f();
        } catch (...) {
            HandleException(std::current_exception());
        }
    }
    void HandleException(std::exception_ptr error) noexcept;
    // The last-chance box of a fatal start-up error, also printed on standard error.
    void ShowFatalError(std::exception_ptr error) noexcept;

private:
    void adopt(std::unique_ptr<TForm> form, bool mayBecomeMain);
    friend class TForm;
    void onFocusWindowChanged(QWindow* window);
    // Minimising the main window minimises the program: the other windows go and come back with it.
    void mainWindowStateChanged(Qt::WindowStates previous, Qt::WindowStates current);
    bool isOwnWindow(QWidget* widget) const;

    QString m_title;
    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm* m_mainForm = nullptr;
    QPointer<QWidget> m_lastActive;
    bool m_mainActivatedBefore = false;
    bool m_returnedFromOutside = false;
    QList<QPointer<TForm>> m_hiddenWithMain;
};

extern TApplication* Application;

// "message" with a full stop appended when its last character sorts after ".".
QString withFinalPeriod(const QString& message);

// Calls a handler through the application's guard: the usual way to connect a signal to one.
template <class Object, class Handler> auto guarded(Object* object, Handler handler) {
    return [object, handler](auto&&...) { Application->run([&] { (object->*handler)(); }); };
}
