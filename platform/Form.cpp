#include "Form.h"

#include "Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

TForm::TForm(QWidget* parent) : QMainWindow(parent) {}

void TForm::setDesignedPosition(const QPoint& topLeft) {
    m_placement.framePosition = topLeft;
    move(topLeft);
}

void TForm::setClientSize(int width, int height) {
    m_clientSize = QSize(width, height);
    fixClientSize();
}

void TForm::fixClientSize() {
    centralWidget()->setFixedSize(m_clientSize);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

namespace {

Qt::WindowFlags flagsFor(TForm::BorderStyle style) {
    switch (style) {
    case TForm::BorderStyle::None:
        return Qt::Window | Qt::FramelessWindowHint;
    case TForm::BorderStyle::Dialog:
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    case TForm::BorderStyle::Single:
        break;
    }
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

QMargins marginsOf(const QWidget& window) {
    return window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
}

} // namespace

void TForm::setBorderStyle(BorderStyle style) {
    // A hidden window's frame geometry may still count a frame it no longer has.
    const QRect outer = isVisible() || !m_knownOuter.isValid() ? frameGeometry() : m_knownOuter;
    const bool wasVisible = isVisible();
    // Only the stay-on-top style carries over: the title-bar buttons are the border style's.
    const Qt::WindowFlags kept = windowFlags() & Qt::WindowStaysOnTopHint;
    m_borderStyle = style;
    setWindowFlags(flagsFor(style) | kept);
    // Until the new frame is known the client area takes the whole outer size.
    m_clientSize = outer.size();
    fixClientSize();
    m_placement.pending = true;
    m_placement.outerSize = outer.size();
    if (m_shownBefore)
        m_placement.framePosition = outer.topLeft();
    move(outer.topLeft());
    m_knownOuter = outer;
    if (wasVisible && !m_closing)
        show();
}

void TForm::ShowModal() {
    QPointer<QWidget> previouslyActive = QApplication::activeWindow();
    setWindowModality(Qt::ApplicationModal);
    // A window closed while a window manager had it iconified would otherwise come back iconified.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    connect(this, &TForm::hidden, &loop, &QEventLoop::quit);
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    setWindowModality(Qt::NonModal);
    if (previouslyActive) {
        previouslyActive->raise();
        previouslyActive->activateWindow();
    }
}

void TForm::setMaximized(bool maximize) {
    if (maximize == maximized())
        return;
    if (maximize) {
        // A fixed-size window cannot be maximised: free the size while the state lasts.
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        centralWidget()->setMinimumSize(0, 0);
        centralWidget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        m_normalClientPosition = geometry().topLeft();
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        setWindowState(windowState() & ~Qt::WindowMaximized);
        fixClientSize();
        // Fixing the size again would otherwise pin the window where the maximised one stood.
        // (Placed by its client area: the frame's size changes with the state.)
        if (m_normalClientPosition)
            setGeometry(QRect(*m_normalClientPosition, geometry().size()));
    }
}

QSize TForm::outerSize() const {
    if (maximized()) {
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        return screen->availableGeometry().size();
    }
    return frameGeometry().size();
}

void TForm::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
            focused->click();
            return;
        }
        if (m_defaultButton) {
            m_defaultButton->click();
            return;
        }
    }
    // A window manager closes its windows on Alt+F4 before the key reaches the program; without
    // one, the program does it, so that even a modal box can always be closed. A box with the
    // dialog frame closes on Escape as well.
    const bool altF4 = event->key() == Qt::Key_F4 && modifiers == Qt::AltModifier;
    const bool escape = event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier;
    if (altF4 || (escape && m_borderStyle == BorderStyle::Dialog)) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && Application &&
        Application->MainForm() == this)
        Application->mainWindowStateChanged(
            static_cast<QWindowStateChangeEvent*>(event)->oldState(), windowState());
    QMainWindow::changeEvent(event);
}

void TForm::closeEvent(QCloseEvent* event) {
    m_closing = true;
    Application->run([&] { FormClose(); });
    m_closing = false;
    event->accept();
    if (Application->MainForm() == this)
        Application->Terminate();
}

QPoint TForm::centredFramePosition(const QSize& outer) const {
    const QRect screen =
        (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    return {screen.left() + qMax(0, (screen.width() - outer.width()) / 2),
            screen.top() + qMax(0, (screen.height() - outer.height()) / 2)};
}

void TForm::placeFrame() {
    if (m_placement.outerSize) {
        const QMargins frame = marginsOf(*this);
        const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
        m_clientSize = *m_placement.outerSize - QSize(frame.left() + frame.right(),
                                                      frame.top() + frame.bottom() + menuHeight);
        fixClientSize();
    }
    const QSize outer = m_placement.outerSize.value_or(frameGeometry().size());
    if (m_placement.centre)
        move(centredFramePosition(outer));
    else if (m_placement.framePosition)
        move(*m_placement.framePosition);
}

void TForm::showEvent(QShowEvent* event) {
    if (!m_shownBefore) {
        m_placement.pending = true;
        m_placement.centre = m_position == Position::ScreenCenter;
    }
    if (m_placement.pending)
        placeFrame();
    m_shownBefore = true;
    QMainWindow::showEvent(event);
}

bool TForm::event(QEvent* event) {
    const QEvent::Type type = event->type();
    const bool mayHaveFrame = type == QEvent::Move || type == QEvent::Resize ||
                              type == QEvent::Paint || type == QEvent::WindowActivate;
    if (m_placement.pending && isVisible() && mayHaveFrame && !marginsOf(*this).isNull()) {
        placeFrame();
        m_placement = {};
    }
    if ((type == QEvent::Move || type == QEvent::Resize) && isVisible() && !m_placement.pending)
        m_knownOuter = frameGeometry();
    const bool result = QMainWindow::event(event);
    // Iconifying sends a spontaneous hide to a window that stays open (and modal, if it is): only
    // a hide of the program's own ends its showing.
    if (type == QEvent::Hide && !event->spontaneous()) {
        // Placing ends with the window's showing, whether or not a frame ever came.
        m_placement = {};
        emit hidden();
    }
    return result;
}
