#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Composes a window's title from three texts (company, application name, caption). How the title
// bar itself looks is the window manager's affair; only the texts, their font kinds and their
// visibility are kept.
class TMSOfficeCaption : public QObject {
    Q_OBJECT
public:
    enum class FontKind { System, SystemB, SystemBI };
    struct Text {
        QString caption;
        FontKind font = FontKind::System;
        bool visible = true;
    };

    explicit TMSOfficeCaption(QWidget* window);

    void setTexts(const Text& company, const Text& appName, const Text& caption);
    const Text& CompanyText() const { return m_company; }
    const Text& AppNameText() const { return m_appName; }
    const Text& CaptionText() const { return m_caption; }
    QString title() const;

private:
    QWidget* m_window;
    Text m_company, m_appName, m_caption;
};
