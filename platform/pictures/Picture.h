#pragma once

#include "Bitmap.h"
#include "Graphic.h"

#include <QByteArray>
#include <QString>
#include <memory>

// Holds one graphic of any kind; the kind is chosen by the file's extension.
class TPicture {
public:
    // Replaces the held graphic only when the whole file loads; otherwise throws and keeps it.
    void LoadFromFile(const QString& path);

    const TGraphic* Graphic() const { return m_graphic.get(); }
    // The picture taken as a bitmap: a picture of any other kind counts as an empty bitmap.
    const TBitmap& Bitmap() const;
    int Width() const { return m_graphic ? m_graphic->Width() : 0; }
    int Height() const { return m_graphic ? m_graphic->Height() : 0; }

private:
    std::unique_ptr<TGraphic> m_graphic;
};
