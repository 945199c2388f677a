#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// Whether the program should ask Qt for X11 (XWayland on a Wayland desktop). The program places
// its windows itself, keeps the collection window above the others and shows a splash where it
// wants it; Wayland lets no client do any of that. So on a Wayland desktop that offers XWayland
// it runs through X11, unless the user chose a platform (QT_QPA_PLATFORM or -platform).
bool shouldRunThroughX11(const QStringList& arguments, const QProcessEnvironment& environment);

// Sets QT_QPA_PLATFORM to "xcb" when shouldRunThroughX11() says so; call before QApplication.
void chooseWindowSystem(int argc, char** argv);
