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
#include <xcb/xproto.h>

TForm::TForm(QWidget* parent) : QMainWindow(parent) {}

void TForm::setDesignedPosition(const QPoint& topLeft) {
    m_designedFramePosition = topLeft;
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

// The frame that a window manager put around the window as Qt reads it from the X server; Qt
// keeps a reading until the window is configured again or its frame's extents change.
QMargins frameReading(const QWidget& window) {
    return window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
}

QMargins frameMarginsOrNone(const QWidget& window) {
    return WindowPlacement::knownFrame(frameReading(window), window.size()).value_or(QMargins());
}

// The client area (below the menu bar) of a window of this size, frame excluded.
QSize clientSizeOf(const QMainWindow& window, const QSize& size) {
    const int menuBarHeight = window.menuWidget() ? window.menuWidget()->sizeHint().height() : 0;
    return size - QSize(0, menuBarHeight);
}

// Whether an X event of the window may tell its place or its frame anew: a configure notice (the
// window manager moved, resized or framed it) or a changed property (the frame's extents among
// them). When a frame comes around a window that stays in place, Qt sends it no event.
bool mayTellPlaceOrFrame(const QByteArray& eventType, const void* message) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const int type = static_cast<const xcb_generic_event_t*>(message)->response_type & ~0x80;
    return type == XCB_CONFIGURE_NOTIFY || type == XCB_PROPERTY_NOTIFY;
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
    // Until the new frame is known the window takes the whole outer size.
    m_outerToKeep = outer;
    putAt(outer);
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
        fixClientSizeAt(clientSizeOf(*this, area.size().shrunkBy(frame)));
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

WindowPlacement::Goal TForm::placingGoal() const {
    WindowPlacement::Goal goal;
    if (m_outerToKeep) {
        goal.outerSize = m_outerToKeep->size();
        goal.frameTopLeft = m_outerToKeep->topLeft();
    }
    if (!m_shownBefore) {
        goal.frameTopLeft = m_designedFramePosition;
        if (m_position == Position::ScreenCenter)
            goal.centredOn = screenOf(*this).geometry();
    }
    return goal;
}

void TForm::putAt(const QRect& place) {
    if (place.size() != geometry().size()) {
        m_clientSize = clientSizeOf(*this, place.size());
        fixClientSize();
    }
    if (place.topLeft() != geometry().topLeft())
        setGeometry(QRect(place.topLeft(), geometry().size()));
}

void TForm::followWindowManager() {
    if (!isVisible())
        return;
    if (const std::optional<QRect> place = m_placement.reported(geometry(), frameReading(*this)))
        putAt(*place);
}

void TForm::showEvent(QShowEvent* event) {
    if (!m_shownBefore || m_outerToKeep)
        putAt(m_placement.begin(placingGoal(), geometry(), frameReading(*this)));
    m_outerToKeep.reset();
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
    const bool moveOrResize = type == QEvent::Move || type == QEvent::Resize;
    // The window system's reports; the program's own moves come unspontaneous.
    if (moveOrResize && event->spontaneous())
        followWindowManager();
    if (moveOrResize && isVisible() && !m_placement.placing())
        m_knownOuter = outerRect();
    const bool result = QMainWindow::event(event);
    // Iconifying sends a spontaneous hide to a window that stays open (and modal, if it is): only
    // a hide of the program's own ends its showing.
    if (type == QEvent::Hide && !event->spontaneous()) {
        m_placement.end();
        emit hidden();
    }
    return result;
}

bool TForm::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    // Followed once Qt has taken the event in.
    if (m_placement.placing() && mayTellPlaceOrFrame(eventType, message))
        QMetaObject::invokeMethod(
            this, [this] { followWindowManager(); }, Qt::QueuedConnection);
    return QMainWindow::nativeEvent(eventType, message, result);
}
