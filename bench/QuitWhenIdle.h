#pragma once

#include <functional>

class QWidget;

// Ends the event loop the first time it is about to wait for input while the window that
// mainWindow() gives is shown on screen: start-up is over then, painting included.
void quitAtFirstIdleShowing(std::function<QWidget*()> mainWindow);
