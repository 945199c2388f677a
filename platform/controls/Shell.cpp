#include "Shell.h"

#include "Replaceable.h"

#include <QDesktopServices>

namespace {

Replaceable<UrlOpener>& opener() {
    static Replaceable<UrlOpener> desktop(
        [](QWidget*, const QUrl& url) { QDesktopServices::openUrl(url); });
    return desktop;
}

} // namespace

UrlOpener setUrlOpener(UrlOpener replacement) {
    return opener().replace(std::move(replacement));
}

void ShellExecute(QWidget* owner, const QString&, const QString& target) {
    // The desktop picks the action from the target itself; "open" and the default are the same.
    opener()(owner, QUrl(target, QUrl::StrictMode));
}
