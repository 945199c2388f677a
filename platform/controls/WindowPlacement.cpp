#include "WindowPlacement.h"

#include <QtGlobal>

namespace {

// A window manager that keeps putting the window elsewhere is given up on after so many tries.
constexpr int mostTries = 8;

} // namespace

std::optional<QMargins> WindowPlacement::knownFrame(const QMargins& reading,
                                                    const QSize& windowSize) {
    const bool plausible = reading.left() >= 0 && reading.top() >= 0 && reading.right() >= 0 &&
                           reading.bottom() >= 0 &&
                           reading.left() + reading.right() < windowSize.width() &&
                           reading.top() + reading.bottom() < windowSize.height();
    if (reading.isNull() || !plausible)
        return {};
    return reading;
}

QRect WindowPlacement::begin(const Goal& goal, const QRect& geometry,
                             const QMargins& frameReading) {
    m_goal = goal;
    m_tries = 0;
    return wanted(geometry, knownFrame(frameReading, geometry.size()).value_or(QMargins()));
}

std::optional<QRect> WindowPlacement::reported(const QRect& geometry,
                                               const QMargins& frameReading) {
    if (!m_goal)
        return {};
    // Until a frame is known the window stays where it was put without one.
    const std::optional<QMargins> frame = knownFrame(frameReading, geometry.size());
    if (!frame)
        return {};
    const QRect place = wanted(geometry, *frame);
    if (place == geometry || ++m_tries > mostTries) {
        end();
        return {};
    }
    return place;
}

QRect WindowPlacement::wanted(const QRect& geometry, const QMargins& frame) const {
    const QPoint frameOffset(frame.left(), frame.top());
    const QSize size = m_goal->outerSize ? m_goal->outerSize->shrunkBy(frame) : geometry.size();
    QPoint frameTopLeft = geometry.topLeft() - frameOffset;
    if (m_goal->centredOn) {
        const QRect& screen = *m_goal->centredOn;
        const QSize outer = size.grownBy(frame);
        frameTopLeft = {screen.left() + qMax(0, (screen.width() - outer.width()) / 2),
                        screen.top() + qMax(0, (screen.height() - outer.height()) / 2)};
    } else if (m_goal->frameTopLeft) {
        frameTopLeft = *m_goal->frameTopLeft;
    }
    // Placed by the window itself, which Qt asks the window manager to keep where it is put
    // (static gravity), whatever frame it adds.
    return {frameTopLeft + frameOffset, size};
}
