#pragma once

#include "Graphic.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// A Windows bitmap (.bmp). A zero-byte file loads as an empty bitmap.
class TBitmap : public TGraphic {
public:
    bool Empty() const override { return m_image.isNull(); }
    int Width() const override { return m_image.width(); }
    int Height() const override { return m_image.height(); }
    const QImage& image() const { return m_image; }

    void LoadFromBytes(const QByteArray& bytes) override;

protected:
    [[noreturn]] void refuseTooLarge() const override;

private:
    QImage m_image;
};
