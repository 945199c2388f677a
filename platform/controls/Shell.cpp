#include "Shell.h"

#include <QDesktopServices>

namespace {

UrlOpener& opener() {
    static UrlOpener current;
    return current;
}

} // namespace

UrlOpener setUrlOpener(UrlOpener replacement) {
    return std::exchange(opener(), std::move(replacement));
}

void ShellExecute(QWidget* owner, const QString&, const QString& target) {
    // The desktop picks the action from the target itself; "open" and the default are the same.
    const QUrl url(target, QUrl::StrictMode);
    if (opener())
        opener()(owner, url);
    else
        QDesktopServices::openUrl(url);
}
