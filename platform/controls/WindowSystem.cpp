/*
 * Decides, before Qt starts, whether to force the xcb platform, from the command line and the
 * environment.
 */
#include "WindowSystem.h"

bool shouldRunThroughX11(const QStringList& arguments, const QProcessEnvironment& environment) {
    // Qt reads its own options with one dash or two.
    const bool platformChosen = !environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty() ||
                                arguments.contains(QStringLiteral("-platform")) ||
                                arguments.contains(QStringLiteral("--platform"));
    // Either a Wayland display name or a session type of wayland counts as a Wayland desktop.
    const bool waylandDesktop =
        !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
        environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QStringLiteral("wayland");
    const bool x11Offered = !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    return !platformChosen && waylandDesktop && x11Offered;
}

void chooseWindowSystem(int argc, char** argv) {
    QStringList arguments;
    // Skips argv[0], the program name, and decodes the rest in the local 8-bit encoding.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (shouldRunThroughX11(arguments, QProcessEnvironment::systemEnvironment()))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
