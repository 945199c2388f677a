#pragma once

#include <QtGlobal>
#include <memory>

class TApplication;
class TFormprincipal;

// The sample's size, in points, that the main window starts with.
constexpr int startupSize = 30;

// The program's application object and windows, created as start-up creates them, with any modal
// box printed on standard error instead of waiting for a click. The main window's creation
// handler, which fills the font list from every installed family, is timed.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();

    TFormprincipal& mainWindow() const;
    // The main window's creation handler, in nanoseconds: the program's fill at start-up.
    qint64 startupFillNanoseconds() const { return m_startupFill; }

private:
    std::unique_ptr<TApplication> m_application;
    qint64 m_startupFill = 0;
};
