#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

// Where a window goes on the screen while a window manager frames it.
//
// A window manager puts its frame around a window only after the window is mapped, and the frame
// read back while it builds it can be absurd (a frame not sized yet gives negative margins). So a
// window is first put where it belongs without a frame, which is where it stays without a window
// manager; each time the window manager reports the window (moved, resized, framed) with a frame
// that makes sense, it is put where it belongs with that frame, until it stands there. Placing
// then ends: a later move, the user's, is the window's new place.
//
// Geometries are the window's own, frame excluded, in screen coordinates.
class WindowPlacement {
public:
    struct Goal {
        // Where the frame's top-left corner goes, or the screen it is centred on; with neither
        // the window stays where it stands.
        std::optional<QPoint> frameTopLeft = {};
        std::optional<QRect> centredOn = {};
        // The outer size to keep, frame included: the frame takes its room from the window.
        std::optional<QSize> outerSize = {};
    };

    // The frame read back, when it makes sense for a window of this size.
    static std::optional<QMargins> knownFrame(const QMargins& reading, const QSize& windowSize);

    // Starts placing a window shown at geometry; returns where it goes with the frame read now
    // (none until one is known).
    QRect begin(const Goal& goal, const QRect& geometry, const QMargins& frameReading);
    // The window manager reports the window at geometry with this frame; returns where it goes
    // when it does not stand there yet. A window manager that keeps putting it elsewhere is given
    // up on after a few tries.
    std::optional<QRect> reported(const QRect& geometry, const QMargins& frameReading);
    // Placing ends with the window's showing, whether or not a frame ever came.
    void end() { m_goal.reset(); }
    bool placing() const { return m_goal.has_value(); }

private:
    QRect wanted(const QRect& geometry, const QMargins& frame) const;

    std::optional<Goal> m_goal; // while placing
    int m_tries = 0;            // the times the window was put in place with its frame known
};
