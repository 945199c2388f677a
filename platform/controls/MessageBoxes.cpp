#include "MessageBoxes.h"

#include "Application.h"

#include <QMessageBox>

namespace {

void showRealBox(const ModalBox& box) {
    const QMessageBox::Icon icon =
        box.kind == ModalBox::Kind::Message ? QMessageBox::NoIcon : QMessageBox::Critical;
    QMessageBox messageBox(icon, box.title, box.text, QMessageBox::Ok);
    // Above every window of the program, the splash window included.
    messageBox.setWindowFlag(Qt::WindowStaysOnTopHint);
    messageBox.exec();
}

ModalBoxPresenter& presenter() {
    static ModalBoxPresenter current;
    return current;
}

} // namespace

ModalBoxPresenter setModalBoxPresenter(ModalBoxPresenter replacement) {
    return std::exchange(presenter(), std::move(replacement));
}

void presentModalBox(const ModalBox& box) {
    if (presenter())
        presenter()(box);
    else
        showRealBox(box);
}

void ShowMessage(const QString& text) {
    presentModalBox({ModalBox::Kind::Message, Application->Title(), text});
}
