#include "Form.h"

#include "ErrorGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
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
    fixClientSizeAt(m_clientSize);
}

void TForm::fixClientSizeAt(const QSize& size) {
    centralWidget()->setFixedSize(size);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // At once, so that the window's own size is fixed before it is placed.
    layout()->activate();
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

// The frame that a window manager put around the window, once it is known. Qt reads it from the X
// server, and a reading taken while the window manager is still framing the window can be absurd
// (a frame not sized yet gives negative margins); Qt keeps it until the window is configured again.
std::optional<QMargins> knownFrameMargins(const QWidget& window) {
    if (!window.windowHandle())
        return {};
    const QMargins frame = window.windowHandle()->frameMargins();
    const bool plausible = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 &&
                           frame.bottom() >= 0 && frame.left() + frame.right() < window.width() &&
                           frame.top() + frame.bottom() < window.height();
    if (frame.isNull() || !plausible)
        return {};
    return frame;
}

QMargins frameMarginsOrNone(const QWidget& window) {
    return knownFrameMargins(window).value_or(QMargins());
}

// The client area (below the menu bar) a window has inside an outer size, with this frame.
QSize clientSizeWithin(const QMainWindow& window, const QSize& outer, const QMargins& frame) {
    const int menuBarHeight = window.menuWidget() ? window.menuWidget()->sizeHint().height() : 0;
    return outer.shrunkBy(frame) - QSize(0, menuBarHeight);
}

const QScreen& screenOf(const QWidget& window) {
    return window.screen() ? *window.screen() : *QGuiApplication::primaryScreen();
}

} // namespace

void TForm::setBorderStyle(BorderStyle style) {
    // A hidden window's frame geometry may still count a frame it no longer has.
    const QRect outer = isVisible() || !m_knownOuter.isValid() ? outerRect() : m_knownOuter;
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
    setGeometry(QRect(outer.topLeft(), geometry().size()));
    m_knownOuter = outer;
    if (wasVisible && !m_closing)
        show();
}

void TForm::Show() {
    // An iconified window is still shown as far as Qt knows, and the window manager keeps it
    // iconified through a raise or an activation: it is brought back first. A window closed while
    // it was iconified would come back iconified too.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TForm::ShowModal() {
    QPointer<QWidget> previouslyActive = QApplication::activeWindow();
    setWindowModality(Qt::ApplicationModal);
    Show();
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
    if (maximize) {
        // Window managers let the user resize every window they maximise (they refuse to maximise
        // one whose size is fixed), and this window keeps a fixed size in every state. So it is
        // maximised by the program itself: fixed at the size of the screen's work area, frame
        // included, and put at its top-left corner; put there again if it was moved since.
        if (!m_maximized)
            m_normalClientPosition = geometry().topLeft();
        m_maximized = true;
        const QRect area = screenOf(*this).availableGeometry();
        const QMargins frame = frameMarginsOrNone(*this);
        fixClientSizeAt(clientSizeWithin(*this, area.size(), frame));
        setGeometry(QRect(area.topLeft() + QPoint(frame.left(), frame.top()), geometry().size()));
        return;
    }
    if (!m_maximized)
        return;
    m_maximized = false;
    fixClientSize();
    if (m_normalClientPosition)
        setGeometry(QRect(*m_normalClientPosition, geometry().size()));
}

QRect TForm::outerRect() const {
    return geometry().marginsAdded(frameMarginsOrNone(*this));
}

QSize TForm::outerSize() const {
    if (maximized())
        return screenOf(*this).availableGeometry().size();
    return outerRect().size();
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
    if (event->type() == QEvent::WindowStateChange)
        emit windowStateChanged(static_cast<QWindowStateChangeEvent*>(event)->oldState(),
                                windowState());
    QMainWindow::changeEvent(event);
}

void TForm::closeEvent(QCloseEvent* event) {
    m_closing = true;
    runGuarded([&] { FormClose(); });
    m_closing = false;
    event->accept();
    emit closed();
}

QPoint TForm::centredFramePosition(const QSize& outer) const {
    const QRect screen = screenOf(*this).geometry();
    return {screen.left() + qMax(0, (screen.width() - outer.width()) / 2),
            screen.top() + qMax(0, (screen.height() - outer.height()) / 2)};
}

bool TForm::placeFrame() {
    const QMargins frame = frameMarginsOrNone(*this);
    if (m_placement.outerSize) {
        m_clientSize = clientSizeWithin(*this, *m_placement.outerSize, frame);
        fixClientSize();
    }
    QPoint frameTopLeft;
    if (m_placement.centre)
        frameTopLeft = centredFramePosition(geometry().size().grownBy(frame));
    else if (m_placement.framePosition)
        frameTopLeft = *m_placement.framePosition;
    else
        return true;
    // Placed by its client area, which Qt asks the window manager to keep where it is put
    // (static gravity), whatever frame it adds.
    const QPoint clientTopLeft = frameTopLeft + QPoint(frame.left(), frame.top());
    if (geometry().topLeft() == clientTopLeft)
        return true;
    setGeometry(QRect(clientTopLeft, geometry().size()));
    return false;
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

void TForm::keepOnTopUnlessBlocked(bool blocked) {
    // Set on the native window alone: a change of the widget's flags would re-create the window,
    // which hides it. (On X11 Qt makes a new X window at the next showing after a hide, out of
    // sight.) The widget's flags keep the window's own style.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) && windowHandle())
        windowHandle()->setFlag(Qt::WindowStaysOnTopHint, !blocked);
}

bool TForm::event(QEvent* event) {
    const QEvent::Type type = event->type();
    // Qt tells a window when the first modal window opens over it and when the last one closes.
    if (type == QEvent::WindowBlocked || type == QEvent::WindowUnblocked)
        keepOnTopUnlessBlocked(type == QEvent::WindowBlocked);
    const bool mayHaveFrame = type == QEvent::Move || type == QEvent::Resize ||
                              type == QEvent::Paint || type == QEvent::WindowActivate;
    // Placing ends once the window stands in place with its frame known; a window manager that
    // keeps moving it elsewhere is given up on after a few tries.
    constexpr int mostPlacings = 8;
    if (m_placement.pending && isVisible() && mayHaveFrame && knownFrameMargins(*this) &&
        (placeFrame() || ++m_placement.placings >= mostPlacings))
        m_placement = {};
    if ((type == QEvent::Move || type == QEvent::Resize) && isVisible() && !m_placement.pending)
        m_knownOuter = outerRect();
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
