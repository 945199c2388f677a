#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// An OpenType feature set otherwise than the face's default: 0 off, 1 on, N its alternate N.
struct FeatureSetting {
    QByteArray tag; // four characters: "liga", "ss01"
    int value = 1;
    bool operator==(const FeatureSetting&) const = default;
};

// A variable axis set to a value of the user's (the face keeps it within the axis's range).
struct AxisSetting {
    QByteArray tag; // four characters: "wght", "wdth"
    float value = 0;
    bool operator==(const AxisSetting&) const = default;
};

// How a proof sets its samples beyond the main window's settings.
struct ProofSettings {
    QList<int> sizes;               // points; empty: the sample's single size
    QList<FeatureSetting> features; // those the user changed from the face's defaults
    QList<AxisSetting> axes;        // those the user set; the others stay at their default
};

constexpr int smallestWaterfallSize = 1;
constexpr int largestWaterfallSize = 300;

// 8, 10, 12, 14, 18, 24, 36, 48, 72.
QList<int> defaultWaterfallSizes();

// Whether a tag is one the lists take: four printable ASCII characters, none of which the lists
// or HarfBuzz's feature syntax give a meaning to (space , = [ ] " ').
bool isOpenTypeTag(const QByteArray& tag);

// The user's text read as settings, shared by the command line and the proof window: items
// separated by commas, spaces around them allowed. Nothing for bad input, with the reason in
// French in *error.
// Sizes in points, each a whole number from 1 to 300: "8, 12, 72".
std::optional<QList<int>> parseWaterfallSizes(const QString& text, QString* error);
// "liga" or "+liga" on, "-calt" off, "salt=2" an alternate; empty text: none.
std::optional<QList<FeatureSetting>> parseFeatures(const QString& text, QString* error);
// "wght=700,wdth=80", with a decimal point; empty text: none.
std::optional<QList<AxisSetting>> parseAxes(const QString& text, QString* error);

// The settings written back as the parsers read them, items separated by `separator`:
// "-calt +ss01 salt=2", "wght=700 wdth=80".
QString featuresText(const QList<FeatureSetting>& features, const QString& separator);
QString axesText(const QList<AxisSetting>& axes, const QString& separator);
