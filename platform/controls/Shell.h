#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// Hands a target to the desktop's handler for it (the web browser for a web address, the mail
// program for "mailto:"). The outcome is not examined: with no handler, nothing is reported.
void ShellExecute(QWidget* owner, const QString& operation, const QString& target);

// The desktop handler in use; tests put a recorder in place of a real browser.
using UrlOpener = std::function<void(QWidget* owner, const QUrl& url)>;
UrlOpener setUrlOpener(UrlOpener opener);
