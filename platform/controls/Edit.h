#pragma once

#include <QLineEdit>

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// A one-line text box with a letter-case mode: setting the mode converts the whole text at once,
// and every later input is converted as well.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

    TEditCharCase CharCase() const { return m_charCase; }
    void setCharCase(TEditCharCase charCase);

private:
    TEditCharCase m_charCase = TEditCharCase::ecNormal;
};
