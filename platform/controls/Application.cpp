/*
 * Owns the program's windows, runs the event loop and turns errors into message boxes. The
 * constructor publishes itself through the global Application and makes HandleException the target
 * of runGuarded, so errors in guarded handlers end in an error box titled with setTitle's title.
 * Run shows the first window adopted as a possible main window. Closing that window ends the loop,
 * and minimising it takes the other windows along. Focus changes decide when its FormActivate
 * runs.
 */
#include "Application.h"

#include "FrenchQtTexts.h"
#include "Icon.h"
#include "MessageBoxes.h"
#include "Screen.h"
#include "SecondClick.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <new>

TApplication* Application = nullptr;

// Compares by character code. "Erreur" becomes "Erreur.", while a text ending in "!" or ")" (codes
// below the period's) or in "." itself comes back unchanged, as does the empty string.
QString withFinalPeriod(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

namespace {

struct ErrorDescription {
    QString className;
    QString message;
    const void* address;
};

// Rethrows the stored error to learn its type. The program's Exception is tried first, and
// std::bad_alloc before std::exception, from which it derives. Anything else gets a generic text
// and no address.
ErrorDescription describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return {e.className(), e.message(), &e};
    } catch (const std::bad_alloc& e) {
        return {QStringLiteral("EOutOfMemory"), QStringLiteral("Mémoire insuffisante"), &e};
    } catch (const std::exception& e) {
        return {QStringLiteral("Exception"), QString::fromLocal8Bit(e.what()), &e};
    } catch (...) {
        return {QStringLiteral("Exception"), QStringLiteral("Exception inconnue"), nullptr};
    }
}

} // namespace

TApplication::TApplication() {
    Application = this;
    // The program ends through Terminate when the main window closes, not when its last window
    // does.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    setErrorHandler([this](std::exception_ptr error) { HandleException(error); });
    new SecondClickRouting(this);
    installFrenchQtTexts(m_qtTexts);
    Screen = new TScreen(installedFontList());
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TApplication::onFocusWindowChanged);
    // Any state other than active marks the next focus change as a return from outside the
    // program, which onFocusWindowChanged reads and clears.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive)
            m_returnedFromOutside = true;
    });
}

void TApplication::setTitle(const QString& title) {
    m_title = title;
    setMessageTitle(title);
}

TApplication::~TApplication() {
    // The handler goes first, so an error raised while the windows are destroyed no longer reaches
    // this object.
    setErrorHandler({});
    // Windows are destroyed in reverse order of adoption.
    while (!m_forms.empty())
        m_forms.pop_back();
    delete Screen;
    Screen = nullptr;
    Application = nullptr;
}

void TApplication::loadIcon(const QString& path) {
    TIcon icon;
    icon.LoadFromFile(path);
    QApplication::setWindowIcon(icon.toQIcon());
}

void TApplication::adopt(std::unique_ptr<TForm> form, bool mayBecomeMain) {
    if (mayBecomeMain && !m_mainForm) {
        m_mainForm = form.get();
        // Closing the main window ends the program; minimising it takes the others along.
        connect(m_mainForm, &TForm::closed, this, &TApplication::Terminate);
        connect(m_mainForm, &TForm::windowStateChanged, this,
                &TApplication::mainWindowStateChanged);
    }
    m_forms.push_back(std::move(form));
}

void TApplication::destroy(TForm* form) {
    // Dropping the owning pointer destroys the window; a window not held here leaves the list
    // unchanged.
    std::erase_if(m_forms, [form](const auto& owned) { return owned.get() == form; });
}

int TApplication::Run() {
    if (!m_mainForm)
        return 0;
    m_mainForm->Show();
    return QApplication::exec();
}

void TApplication::Terminate() {
    QCoreApplication::quit();
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
    try {
        const ErrorDescription description = describe(error);
        presentModalBox({ModalBox::Kind::Error, m_title, withFinalPeriod(description.message)});
    } catch (...) {
        std::fputs("Glyphora: an error occurred while reporting an error\n", stderr);
    }
}

void TApplication::ShowFatalError(std::exception_ptr error) noexcept {
    try {
        const ErrorDescription d = describe(error);
        const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // The error object's address in at least eight upper-case hexadecimal digits, zero-padded.
        // 0x1a2b gives "00001A2B", and an error of unknown type, with no address, gives
        // "00000000".
        const QString address =
            QStringLiteral("%1").arg(quintptr(d.address), 8, 16, QLatin1Char('0')).toUpper();
        QString message = d.message;
        // Unlike withFinalPeriod, any last character other than a period gets one here.
        if (!message.endsWith(QLatin1Char('.')))
            message += QLatin1Char('.');
        const QString text = QStringLiteral("Exception %1 dans le module %2 à %3.\n%4")
                                 .arg(d.className, module, address, message);
        // Printed before the box is shown, so the text is out even if showing the box fails.
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
        presentModalBox({ModalBox::Kind::Fatal, QStringLiteral("Erreur de l'application"), text});
    } catch (...) {
        std::fputs("Glyphora: fatal start-up error\n", stderr);
    }
}

void TApplication::mainWindowStateChanged(Qt::WindowStates previous, Qt::WindowStates current) {
    const bool wasMinimized = previous.testFlag(Qt::WindowMinimized);
    const bool isMinimized = current.testFlag(Qt::WindowMinimized);
    if (isMinimized && !wasMinimized) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (takenAlongWithMain(window)) {
                // Hiding a modal window would end its modal showing: it is iconified instead.
                const bool iconify = window->isModal();
                m_putAwayWithMain.append({window, iconify});
                if (iconify)
                    window->setWindowState(window->windowState() | Qt::WindowMinimized);
                else
                    window->hide();
            }
    } else if (wasMinimized && !isMinimized) {
        // The list is emptied as it is read, so a later minimising starts afresh. A window
        // destroyed meanwhile has a null pointer and is skipped.
        for (const PutAway& putAway : std::exchange(m_putAwayWithMain, {})) {
            QWidget* window = putAway.window;
            if (!window)
                continue;
            if (!putAway.iconified)
                window->show();
            else if (window->isVisible()) // not closed meanwhile (from a task bar)
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        }
    }
}

bool TApplication::takenAlongWithMain(const QWidget* window) const {
    // Every window and dialog of the program, the message boxes and Qt's own dialogs included
    // (a window manager leaves a box that is no transient of the main window on the screen);
    // menus and tooltips close by themselves.
    const Qt::WindowType type = window->windowType();
    return window != m_mainForm && window->isVisible() &&
           (type == Qt::Window || type == Qt::Dialog);
}

bool TApplication::isOwnWindow(QWidget* widget) const {
    // Qt's own colour and file dialogs stand for the system's dialogs, which are not windows of
    // the program: coming back from them is not an activation.
    return widget && !widget->inherits("QColorDialog") && !widget->inherits("QFileDialog");
}

void TApplication::onFocusWindowChanged(QWindow* window) {
    if (!window)
        return;
    QWidget* widget = nullptr;
    for (QWidget* topLevel : QApplication::topLevelWidgets())
        if (topLevel->windowHandle() == window)
            widget = topLevel;
    if (!widget)
        return;
    if (widget == m_mainForm) {
        // The main window counts as coming back from one of the program's own windows only if
        // three things hold: the program stayed active, the previous focus was another widget
        // still alive, and that widget was not a Qt colour or file dialog.
        const bool fromOwnWindow = !m_returnedFromOutside && m_lastActive &&
                                   m_lastActive != widget && isOwnWindow(m_lastActive);
        // FormActivate runs at the main window's first activation and on each such return, guarded
        // so its errors reach the error box.
        if (!m_mainActivatedBefore || fromOwnWindow)
            runGuarded([this] { m_mainForm->FormActivate(); });
        m_mainActivatedBefore = true;
    }
    m_lastActive = widget;
    m_returnedFromOutside = false;
}
