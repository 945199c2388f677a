#pragma once

#include <QByteArray>
#include <QString>

// What the program knows of a registered OpenType feature tag, whatever face holds it.

// The French name of a common registered feature ("liga": "Ligatures standard", "ss03": "Jeu
// stylistique 3"); empty for any other tag.
QString registeredFeatureName(const QByteArray& tag);

// Whether HarfBuzz applies the feature when shaping unless told otherwise.
bool appliedByDefault(const QByteArray& tag);

// Whether the feature picks one of several alternates by number (salt=2) rather than being
// switched on or off: salt, aalt and the character variants cv01 to cv99.
bool takesAlternateNumber(const QByteArray& tag);
