#pragma once

#include "Dialogs.h"

#include <QFileDialog>
#include <optional>

// The file dialogs answer with a path, or as cancelled, without being shown.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(std::optional<QString> answer) {
        m_real = setFileDialogRunner([this, answer](QFileDialog& dialog) {
            acceptMode = dialog.acceptMode();
            filters = dialog.nameFilters();
            suffix = dialog.defaultSuffix();
            return answer;
        });
    }
    ~FileDialogAnswer() { setFileDialogRunner(m_real); }

    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QStringList filters;
    QString suffix;

private:
    FileDialogRunner m_real;
};
