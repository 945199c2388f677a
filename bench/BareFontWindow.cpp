// The reference start-up: a bare Qt Widgets window whose one list shows every family Qt knows, in
// the default font, ended at its first idle moment like the program's own start-up.
#include "QuitWhenIdle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QListWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QListWidget list;
    list.addItems(QFontDatabase::families());
    list.resize(625, 548);
    quitAtFirstIdleShowing([&list] { return &list; });
    list.show();
    return QApplication::exec();
}
