#pragma once

#include "FaceOpenType.h"
#include "Fonts.h"
#include "OutlineWaterfall.h"
#include "QtFontFaces.h"

#include <QScrollArea>
#include <QWidget>
#include <memory>
#include <optional>

// What every block of a proof is drawn with.
struct ProofLook {
    QString text;
    QList<int> sizes;
    QList<FeatureSetting> features;
    QList<AxisSetting> axes;
    QColor textColour = Qt::black;
    QColor backgroundColour = Qt::white;
};

// One family's block of a proof: its name, then its waterfall drawn from the outlines of the face
// its row is drawn with (OutlineFont), on the background colour.
class TProofBlock : public QWidget {
    Q_OBJECT
public:
    // From the face the family's row is drawn with in the style, which it makes up where the face
    // lacks it, as the row does.
    TProofBlock(const QString& family, TFontStyles style, QWidget* parent);

    const QString& family() const { return m_family; }
    // What the face offers: its switches and sliders.
    const FaceOpenType& openType() const { return m_openType; }
    // Lays the sample out again with these settings at this width; the height follows.
    void layOut(const ProofLook& look, int width);
    int laidOutHeight() const;
    // Empty for a family with no face HarfBuzz can read.
    const std::optional<OutlineWaterfall>& waterfall() const { return m_waterfall; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TProofBlock(const QString& family, TFontStyles style, const std::optional<FontFaceFile>& face,
                QWidget* parent);

    QString m_family;
    FaceOpenType m_openType;
    OutlineFont m_font;
    std::optional<OutlineWaterfall> m_waterfall;
    QColor m_textColour, m_backgroundColour;
};

// The families' blocks side by side in reading order, as many to a row as the width takes, each
// row as high as its highest block, in a scrolling view.
class TProofView : public QScrollArea {
    Q_OBJECT
public:
    explicit TProofView(QWidget* parent = nullptr);

    // Blocks for these families, each from the face its row is drawn with in the style.
    void setFamilies(const QStringList& families, TFontStyles style);
    const QList<TProofBlock*>& blocks() const { return m_blocks; }
    // Lays every block out again with these settings.
    void setLook(const ProofLook& look);
    const ProofLook& look() const { return m_look; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOutBlocks();

    QWidget* const m_sheet;
    QList<TProofBlock*> m_blocks;
    ProofLook m_look;
};
