#pragma once

#include "Graphic.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

// A Windows icon file (.ico), holding one or more images.
class TIcon : public TGraphic {
public:
    bool Empty() const override { return m_images.isEmpty(); }
    int Width() const override;
    int Height() const override;
    QIcon toQIcon() const;

    void LoadFromBytes(const QByteArray& bytes) override;

protected:
    [[noreturn]] void refuseTooLarge() const override;

private:
    QList<QImage> m_images;
};
