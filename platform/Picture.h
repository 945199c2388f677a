#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <memory>

// The picture kinds a picture file may hold. Every reader checks sizes, offsets and counts against
// the bytes it was given before it allocates anything, and reports a bad file with an exception
// carrying the platform's message (see Exceptions.h).
class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// A Windows bitmap (.bmp). A zero-byte file loads as an empty bitmap.
class TBitmap : public TGraphic {
public:
    bool Empty() const override { return m_image.isNull(); }
    int Width() const override { return m_image.width(); }
    int Height() const override { return m_image.height(); }
    const QImage& image() const { return m_image; }

    void LoadFromFile(const QString& path);
    void LoadFromBytes(const QByteArray& bytes);

private:
    QImage m_image;
};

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

// A Windows metafile (.wmf, placeable or plain) or enhanced metafile (.emf). Only its frame is
// read: nothing on this platform draws metafiles, and the font list never does.
class TMetafile : public TGraphic {
public:
    explicit TMetafile(bool enhanced) : m_enhanced(enhanced) {}
    bool Empty() const override { return m_width == 0 || m_height == 0; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    bool enhanced() const { return m_enhanced; }

    void LoadFromFile(const QString& path);
    void LoadFromBytes(const QByteArray& bytes);

private:
    bool m_enhanced;
    int m_width = 0;
    int m_height = 0;
};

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

// Reads a whole file for a picture reader: "Ne peut ouvrir le fichier <path>" when it cannot.
QByteArray readPictureFile(const QString& path);
