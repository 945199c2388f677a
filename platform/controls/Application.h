#pragma once

#include "ErrorGuard.h"
#include "Exceptions.h"
#include "Form.h"

#include <QObject>
#include <QPointer>
#include <QTranslator>
#include <exception>
#include <memory>
#include <vector>

class QWindow;

// The application object: title, icon, the windows it owns, the event loop and the error boxes.
class TApplication : public QObject {
    Q_OBJECT
public:
    // Needs a QApplication; builds the installed font list once.
    TApplication();
    ~TApplication() override;

    const QString& Title() const { return m_title; }
    void setTitle(const QString& title);

    // Loads the application icon from a file; throws with the icon reader's message.
    void loadIcon(const QString& path);

    // Builds a window, sets the instance variable, then runs its creation handler; errors in the
    // handler go to the error box. The first window created this way is the main window.
    template <class Form> void CreateForm(Form*& instance) {
        auto form = std::make_unique<Form>();
        instance = form.get();
        adopt(std::move(form), true);
        emit formCreating(instance);
        runGuarded([&] { instance->FormCreate(); });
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

    void HandleException(std::exception_ptr error) noexcept;
    // The last-chance box of a fatal start-up error, also printed on standard error.
    void ShowFatalError(std::exception_ptr error) noexcept;

signals:
    // A window built by CreateForm, its instance variable set, is about to run its creation
    // handler.
    void formCreating(TForm* form);

private:
    void adopt(std::unique_ptr<TForm> form, bool mayBecomeMain);
    void onFocusWindowChanged(QWindow* window);
    // Minimising the main window minimises the program: the other windows go and come back with it.
    void mainWindowStateChanged(Qt::WindowStates previous, Qt::WindowStates current);
    bool takenAlongWithMain(const QWidget* window) const;
    bool isOwnWindow(QWidget* widget) const;

    QString m_title;
    QTranslator m_qtTexts;
    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm* m_mainForm = nullptr;
    QPointer<QWidget> m_lastActive;
    bool m_mainActivatedBefore = false;
    bool m_returnedFromOutside = false;
    // The windows that went away when the main window was minimised, and how.
    struct PutAway {
        QPointer<QWidget> window;
        bool iconified; // a modal window, iconified rather than hidden
    };
    QList<PutAway> m_putAwayWithMain;
};

extern TApplication* Application;

// "message" with a full stop appended when its last character sorts after ".".
QString withFinalPeriod(const QString& message);

// Calls a handler through the application's guard: the usual way to connect a signal to one.
template <class Object, class Handler> auto guarded(Object* object, Handler handler) {
    return [object, handler](auto&&...) { runGuarded([&] { (object->*handler)(); }); };
}

// Connects a signal to a handler of a window, called through the application's guard.
template <class Sender, class Signal, class Form>
void connectHandler(Sender* sender, Signal signal, Form* form, void (Form::*handler)()) {
    QObject::connect(sender, signal, form, guarded(form, handler));
}
