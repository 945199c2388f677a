#pragma once

#include <QByteArray>
#include <QString>

// The picture kinds a picture file may hold. Every reader checks sizes, offsets and counts against
// the bytes it was given before it allocates anything, and reports a bad file with an exception
// carrying the platform's message (see Exceptions.h).
class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Reads a whole file and loads its bytes. Only a regular file is read (a link to one too): a
    // device, a pipe or a folder gives "Ne peut ouvrir le fichier <path>", as a missing file does.
    // A file larger than any picture the readers take is refused with the kind's own message
    // before a byte is read.
    void LoadFromFile(const QString& path);
    virtual void LoadFromBytes(const QByteArray& bytes) = 0;

    // The largest picture file a reader takes: a bitmap of the most pixels the readers decode
    // (128 MiB at four bytes a pixel, the bound Qt's image reader sets), uncompressed at 32 bits,
    // with the largest headers, masks and colour table. No icon or metafile a reader takes is
    // larger in practice, and none is worth reading whole beyond it.
    static constexpr quint64 maxFileBytes = 14 + 124 + 12 + 256 * 4 + 128ull * 1024 * 1024;

protected:
    // Throws the kind's message for a file too large to be one of its pictures.
    [[noreturn]] virtual void refuseTooLarge() const = 0;
};
