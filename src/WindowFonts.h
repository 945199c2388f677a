#pragma once

#include "Fonts.h"

#include <QFont>

// The main window's font: "MS Sans Serif", 13 pixels high, for it is not scaled.
inline QFont windowFont() {
    QFont font;
    font.setFamily(fontFamilyFor(interfaceFaceName));
    font.setPixelSize(13);
    return font;
}

// The secondary windows' font: "MS Sans Serif", 8 points, which Qt scales with the screen's
// resolution, and the windows with it.
inline QFont secondaryWindowFont() {
    QFont font;
    font.setFamily(fontFamilyFor(interfaceFaceName));
    font.setPointSize(8);
    return font;
}
