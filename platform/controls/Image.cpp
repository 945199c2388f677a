/*
 * Loads a picture file and, with auto-size on, fits the control to it.
 */
#include "Image.h"

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::loadPicture(const QString& path) {
    m_picture.LoadFromFile(path);
    // A picture with zero width or height keeps the control's current size.
    if (m_autoSize && m_picture.Width() > 0 && m_picture.Height() > 0)
        resize(m_picture.Width(), m_picture.Height());
}
