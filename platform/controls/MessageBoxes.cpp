/*
 * Sends every message box and question through one of two Replaceable presenters, each held in a
 * function-local static, whose real functions show Qt message boxes kept above all the program's
 * windows. The application title is kept in another static, set by setMessageTitle and read each
 * time ShowMessage or askRealQuestion captions a box. Tests swap either presenter through the set
 * functions and get the previous one back.
 */
#include "MessageBoxes.h"

#include "Replaceable.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

void showRealBox(const ModalBox& box) {
    const QMessageBox::Icon icon =
        box.kind == ModalBox::Kind::Message ? QMessageBox::NoIcon : QMessageBox::Critical;
    QMessageBox messageBox(icon, box.title, box.text, QMessageBox::Ok);
    // Above every window of the program, the splash window included.
    messageBox.setWindowFlag(Qt::WindowStaysOnTopHint);
    messageBox.exec();
}

// Declared ahead so that askRealQuestion, defined above it, can caption its box with the title.
QString& applicationTitle();

bool askRealQuestion(const Question& question) {
    QMessageBox messageBox(QMessageBox::Question, applicationTitle(), question.text);
    QPushButton* goAhead = messageBox.addButton(question.goAhead, QMessageBox::AcceptRole);
    messageBox.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    messageBox.setDefaultButton(goAhead);
    messageBox.setWindowFlag(Qt::WindowStaysOnTopHint);
    messageBox.exec();
    // Only a click on the go-ahead button answers true; Annuler or closing the box gives false.
    return messageBox.clickedButton() == goAhead;
}

Replaceable<QuestionPresenter>& questions() {
    // Built on the first call, so a replacement installed before any box is shown still applies.
    static Replaceable<QuestionPresenter> boxes(askRealQuestion);
    return boxes;
}

Replaceable<ModalBoxPresenter>& presenter() {
    static Replaceable<ModalBoxPresenter> boxes(showRealBox);
    return boxes;
}

QString& applicationTitle() {
    static QString title;
    return title;
}

} // namespace

ModalBoxPresenter setModalBoxPresenter(ModalBoxPresenter replacement) {
    return presenter().replace(std::move(replacement));
}

void presentModalBox(const ModalBox& box) {
    presenter()(box);
}

void setMessageTitle(const QString& title) {
    applicationTitle() = title;
}

void ShowMessage(const QString& text) {
    presentModalBox({ModalBox::Kind::Message, applicationTitle(), text});
}

QuestionPresenter setQuestionPresenter(QuestionPresenter replacement) {
    return questions().replace(std::move(replacement));
}

bool Confirm(const Question& question) {
    return questions()(question);
}
