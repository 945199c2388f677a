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
// alike: Qt's line edit offers no case mode of its own.
class CharCaseConverter : public QValidator {
public:
    CharCaseConverter(TEditCharCase charCase, QObject* parent)
        : QValidator(parent), m_charCase(charCase) {}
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
    delete validator();
    setValidator(charCase == TEditCharCase::ecNormal ? nullptr
                                                     : new CharCaseConverter(charCase, this));
    setText(inCase(text(), charCase));
}
