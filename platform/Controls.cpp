/*
 * Thin Qt widget subclasses that add the painting or input handling Qt lacks: fills and etched
 * lines drawn before or instead of the base paint, a validator that rewrites the line edit's
 * letter case, and a picture control sized to what it loads.
 */
#include "Controls.h"

#include <QBitmap>
#include <QLocale>
#include <QPainter>
#include <QValidator>
#include <limits>

TPanel::TPanel(QWidget* parent) : QFrame(parent), m_color(palette().color(QPalette::Window)) {}

void TPanel::setColor(const QColor& color) {
    m_color = color;
    update();
}

void TPanel::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), m_color);
    }
    QFrame::paintEvent(event);
}

void TPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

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

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::loadPicture(const QString& path) {
    m_picture.LoadFromFile(path);
    // A picture with zero width or height leaves the control's size as it was.
    if (m_autoSize && m_picture.Width() > 0 && m_picture.Height() > 0)
        resize(m_picture.Width(), m_picture.Height());
}

namespace {

QString inCase(const QString& text, TEditCharCase charCase) {
    switch (charCase) {
    case TEditCharCase::ecUpperCase:
        return QLocale().toUpper(text);
    case TEditCharCase::ecLowerCase:
        return QLocale().toLower(text);
    case TEditCharCase::ecNormal:
        break;
    }
    return text;
}

// Converts every input of the text box into its letter case as it arrives, typing and pasting
// alike: Qt's line edit offers no case mode of its own.
class CharCaseConverter : public QValidator {
public:
    CharCaseConverter(TEditCharCase charCase, QObject* parent)
        : QValidator(parent), m_charCase(charCase) {}
    // Rewriting the input in place and always accepting makes typed and pasted text come out in
    // the chosen case alike.
    State validate(QString& input, int&) const override {
        input = inCase(input, m_charCase);
        return Acceptable;
    }

private:
    TEditCharCase m_charCase;
};

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    // The text has no length limit of its own (Qt's line edit stops at 32767 characters).
    setMaxLength(std::numeric_limits<int>::max());
}

void TEdit::setCharCase(TEditCharCase charCase) {
    m_charCase = charCase;
    // The old converter is parented to the box and is not freed by setValidator, so it is deleted
    // here; deleting a null validator does nothing.
    delete validator();
    setValidator(charCase == TEditCharCase::ecNormal ? nullptr
                                                     : new CharCaseConverter(charCase, this));
    // QLineEdit::setText does not validate, so the text already present is converted here
    // explicitly.
    setText(inCase(text(), charCase));
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A dark line above a light one gives the etched look.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, 1, width() - 1, 1);
}
