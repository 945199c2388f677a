/*
 * Keeps three title texts and sets the window's title whenever they are set, joining with single
 * spaces the visible, non-empty captions in company, application name, caption order.
 */
#include "OfficeCaption.h"

#include <QStringList>
#include <QWidget>

TMSOfficeCaption::TMSOfficeCaption(QWidget* window) : QObject(window), m_window(window) {}

void TMSOfficeCaption::setTexts(const Text& company, const Text& appName, const Text& caption) {
    m_company = company;
    m_appName = appName;
    m_caption = caption;
    m_window->setWindowTitle(title());
}

QString TMSOfficeCaption::title() const {
    QStringList parts;
    for (const Text* text : {&m_company, &m_appName, &m_caption})
        if (text->visible && !text->caption.isEmpty())
            parts.append(text->caption);
    return parts.join(QLatin1Char(' '));
}
