#pragma once

#include "Picture.h"

#include <QWidget>

// An image control holding a picture; with auto-size on it takes the size of every picture
// loaded into it that has a width and a height.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    const TPicture& Picture() const { return m_picture; }
    // Loads a file into the picture; on failure throws and keeps the old picture and size.
    void loadPicture(const QString& path);

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }

private:
    TPicture m_picture;
    bool m_autoSize = false;
};
