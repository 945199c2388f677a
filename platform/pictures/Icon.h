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

    void LoadFromFile(const QString& path);
    void LoadFromBytes(const QByteArray& bytes);

private:
    QList<QImage> m_images;
};
