/*
 * A tool button kept out of Tab focus that shows its text until a glyph is set, then shows only
 * the icon.
 */
#include "SpeedButton.h"

#include <QBitmap>
#include <QPixmap>

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void TSpeedButton::setGlyph(const QString& path) {
    QPixmap glyph(path);
    glyph.setMask(glyph.createMaskFromColor(Qt::white));
    setIcon(QIcon(glyph));
    setIconSize(glyph.size());
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}
