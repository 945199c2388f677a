#pragma once

#include "Fonts.h"
#include "PangoHandles.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <fontconfig/fontconfig.h>

// The fonts the specimen sheet's samples are laid out in, by Pango, one family at a time. Pango
// asks fontconfig for a face with a pattern, and fontconfig's own answer is sometimes not the face
// Qt draws the family's row with (another optical size, another copy of the family, another
// width). Pango also sorts every installed face for each family it is asked for, whether it falls
// back on other faces or not: 25 ms a family with 8,000 faces installed. So each family's sample
// is laid out in fonts of its own, from a fontconfig configuration whose only faces are the
// family's: the one Qt draws the row with, or, where Pango cannot draw that one (a Type 1 or
// bitmap face), every face of the family that it can (URW's OpenType twins of its Type 1 fonts),
// among which fontconfig picks the style.
class SampleFonts {
public:
    explicit SampleFonts(TFontStyles style);

    // A context whose fonts are the family's faces, its font the family's in the style (a layout
    // of the context takes its font description); null when the family has none that Pango can
    // draw. The context keeps its fonts: a sheet's fonts are let go of family by family.
    PangoObject<PangoContext> contextFor(const QString& family) const;
    // The size of the font files of those faces, in bytes.
    qint64 fileBytesFor(const QString& family) const;

private:
    QList<FcPattern*> facesFor(const QString& family) const;

    const TFontStyles m_style;
    // The installed faces, owned by the application's fontconfig configuration.
    QHash<QPair<QByteArray, int>, FcPattern*> m_facesByFile;
    QHash<QString, QList<FcPattern*>> m_facesByFamily;
    // The files of several faces: their faces are drawn from one mapping (CollectionFaces).
    QSet<QByteArray> m_collections;
};

// A family's font in a style, as Pango asks fontconfig for it; of no size.
PangoFontDescriptionHandle describeFont(const QString& family, TFontStyles style);

// A context that lays text out in a font map's fonts at the PDF's own scale, a unit a point, each
// glyph where its outlines put it: neither hinted nor rounded to whole units.
PangoObject<PangoContext> pdfContext(PangoFontMap* fonts);
