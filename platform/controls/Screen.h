#pragma once

#include "FontCatalogue.h"

#include <QStringList>

// The screen object: the installed font list, taken from the font catalogue once when the program
// starts.
struct TScreen {
    explicit TScreen(QStringList fonts) : Fonts(std::move(fonts)) {}
    const QStringList Fonts;
};

extern TScreen* Screen;
