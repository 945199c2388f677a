#pragma once

#include "Graphic.h"

#include <QByteArray>
#include <QString>

// A Windows metafile (.wmf, placeable or plain) or enhanced metafile (.emf). Only its frame is
// read: nothing on this platform draws metafiles, and the font list never does.
class TMetafile : public TGraphic {
public:
    explicit TMetafile(bool enhanced) : m_enhanced(enhanced) {}
    bool Empty() const override { return m_width == 0 || m_height == 0; }
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }
    bool enhanced() const { return m_enhanced; }

    void LoadFromBytes(const QByteArray& bytes) override;

protected:
    [[noreturn]] void refuseTooLarge() const override;

private:
    bool m_enhanced;
    int m_width = 0;
    int m_height = 0;
};
