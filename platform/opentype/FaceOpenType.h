#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What a face offers to be shaped with: its OpenType layout features and its variation axes, read
// by HarfBuzz from the font file, for the switches and sliders of a closer look at a family and for
// the options of the specimen sheet. Free of widgets.

struct OpenTypeFeature {
    QByteArray tag;   // "liga", "ss01"
    QString name;     // the font's own name (ssNN/cvNN name ids) where it gives one, else the
                      // French name of a common registered tag, else empty
    bool onByDefault; // HarfBuzz applies it unless told otherwise
    int alternates;   // for a feature that takes a number (salt, cvNN, aalt): the highest
                      // alternate the face offers; 0 for an on/off switch
};

struct VariationAxis {
    QByteArray tag; // "wght"
    QString name;   // the font's name for it ("Weight")
    float minimum, defaultValue, maximum;
};

struct NamedInstance {
    QString name;             // "Semi Bold Italic"
    QList<float> coordinates; // one coordinate per axis, in the axes' order
};

struct FaceOpenType {
    QList<OpenTypeFeature> features; // GSUB and GPOS tags, each once, sorted by tag
    QList<VariationAxis> axes;       // in the font's order
    QList<NamedInstance> instances;
};

// The face at `index` of the file (fontconfig's index: the bits above 0xFFFF, its named instance,
// are ignored); empty for a file HarfBuzz cannot read and for an index past the file's faces.
FaceOpenType readFaceOpenType(const QString& file, int index);

// The same of a font file's bytes held in memory.
FaceOpenType readFaceOpenType(const QByteArray& fontFile, int index);

// Every character the face's Unicode character map maps to a glyph, ascending: the subtable
// HarfBuzz shapes with (the full one, (3,10), where the face has one). Empty as above.
QList<char32_t> readFaceCharacters(const QString& file, int index);
QList<char32_t> readFaceCharacters(const QByteArray& fontFile, int index);

// "liga — Ligatures standard", "ss01 — <font's name>", "zero" for a tag without a name.
QString featureCaption(const OpenTypeFeature& feature);
