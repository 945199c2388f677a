#pragma once

#include <QCoreApplication>

// Lets the events that a step posted, and those they post in turn, run before the next step.
inline void settle() {
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}
