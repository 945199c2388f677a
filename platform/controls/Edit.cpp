#include "Edit.h"

#include <QLocale>
#include <QValidator>
#include <limits>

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
// alike: Qt's line edit offers no case mode of its own. The text before the cursor and the text
// after it are converted apart, and the cursor put after the converted part before it: a letter
// whose other case is longer (ß, SS) would otherwise leave the cursor inside what was typed, and
// the next letter would land there.
class CharCaseConverter : public QValidator {
public:
    CharCaseConverter(TEditCharCase charCase, QObject* parent)
        : QValidator(parent), m_charCase(charCase) {}
    State validate(QString& input, int& cursor) const override {
        const QString before = inCase(input.left(cursor), m_charCase);
        input = before + inCase(input.mid(cursor), m_charCase);
        cursor = int(before.size());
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
    delete validator();
    setValidator(charCase == TEditCharCase::ecNormal ? nullptr
                                                     : new CharCaseConverter(charCase, this));
    setText(inCase(text(), charCase));
}
