#pragma once

#include <QString>
#include <functional>

// The program's modal boxes go through one replaceable presenter, so that tests can record them
// instead of blocking on a real box.
struct ModalBox {
    enum class Kind {
        Message, // ShowMessage: no icon, "OK", captioned with the application title
        Error,   // the application-wide error box: stop icon, "OK", application title
        Fatal    // the last-chance box of a failed start-up: stop icon, "Erreur de l'application"
    };
    Kind kind;
    QString title;
    QString text;
};

using ModalBoxPresenter = std::function<void(const ModalBox&)>;

// Installs a presenter and returns the previous one; an empty function restores the real boxes.
ModalBoxPresenter setModalBoxPresenter(ModalBoxPresenter presenter);
void presentModalBox(const ModalBox& box);

// The caption of ShowMessage's boxes: the application title, which the application sets.
void setMessageTitle(const QString& title);

// A modal message box with the given text, no icon and one "OK" button.
void ShowMessage(const QString& text);

// A question before the program does something the user may not want: the box's text, and the
// caption of the button that goes ahead; the other button is "Annuler". Tests put a recorder in
// place of the real box, which answers without showing it.
struct Question {
    QString text;
    QString goAhead;
};
using QuestionPresenter = std::function<bool(const Question&)>;
QuestionPresenter setQuestionPresenter(QuestionPresenter presenter);
// Asks the question in a modal box captioned with the application title; true to go ahead.
bool Confirm(const Question& question);
