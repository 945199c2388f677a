#pragma once

#include "Dialogs.h"

#include <QFileDialog>
#include <optional>

// The file dialogs answer with a path, or as cancelled, without being shown.
class FileDialogAnswer {
public:
    // A file chosen, or files (nothing: cancelled).
    explicit FileDialogAnswer(const QString& answer)
        : FileDialogAnswer(std::optional(QStringList{answer})) {}
    explicit FileDialogAnswer(std::optional<QStringList> answer) {
        m_real = setFileDialogRunner([this, answer](QFileDialog& dialog) {
            acceptMode = dialog.acceptMode();
            filters = dialog.nameFilters();
            suffix = dialog.defaultSuffix();
            fileMode = dialog.fileMode();
            title = dialog.windowTitle();
            return answer;
        });
    }
    ~FileDialogAnswer() { setFileDialogRunner(m_real); }

    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QStringList filters;
    QString suffix;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QString title;

private:
    FileDialogRunner m_real;
};
