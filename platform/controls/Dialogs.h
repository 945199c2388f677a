#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

// How the program's file dialogs are answered: the real runner shows the prepared dialog modally
// and gives the chosen files (or folder), or nothing when the user cancels. Tests put a recorder in
// its place, which looks at the prepared dialog and answers without showing it, so that nothing
// blocks.
using FileDialogRunner = std::function<std::optional<QStringList>(QFileDialog& dialog)>;
// Installs a runner and returns the previous one; an empty function restores the real dialogs.
FileDialogRunner setFileDialogRunner(FileDialogRunner runner);

// A colour dialog that keeps its own last colour and its own custom colours for the whole run.
// Qt's colour dialogs share one set of custom colours per process, so each dialog swaps its own
// set in while it is open.
class TColorDialog {
public:
    TColorDialog();

    QColor Color() const { return m_color; }
    // Opens modally on the last chosen colour; true on OK, with Color() then holding the choice.
    bool Execute(QWidget* parent);

private:
    QColor m_color = Qt::black;
    QList<QColor> m_customColors;
};

// A modal open-file dialog for pictures, with a preview pane. The typed name need not exist; the
// dialog opens with the previously chosen name filled in.
class TOpenPictureDialog {
public:
    QString Filter = QStringLiteral("Bitmaps (*.bmp)");

    QString FileName() const { return m_fileName; }
    // True on OK, with FileName() then holding the full path.
    bool Execute(QWidget* parent);

private:
    QString m_fileName;
};

// A modal dialog naming a file to open: one that exists. It opens on the previously chosen name,
// or else in InitialDir.
class TOpenDialog {
public:
    TOpenDialog() = default;

    QString Filter;
    QString InitialDir;
    // The extension, without its dot, given to a typed name that has none.
    QString DefaultExt;

    QString FileName() const { return m_fileName; }
    // True on OK, with FileName() then holding the full path.
    bool Execute(QWidget* parent);

protected:
    enum class Purpose { Open, Save };
    explicit TOpenDialog(Purpose purpose) : m_purpose(purpose) {}

private:
    Purpose m_purpose = Purpose::Open;
    QString m_fileName;
};

// The same dialog naming a file to save into; it asks before an existing file is replaced.
class TSaveDialog : public TOpenDialog {
public:
    TSaveDialog() : TOpenDialog(Purpose::Save) {}
};

// A modal dialog naming existing files to open, one or several, with a title of its own.
class TOpenFilesDialog {
public:
    QString Title;
    QString Filter;
    QStringList FileNames() const { return m_fileNames; }
    // True on OK, with FileNames() then holding the full paths.
    bool Execute(QWidget* parent);

private:
    QStringList m_fileNames;
};

// A modal dialog naming an existing folder, with a title of its own. It opens in the folder last
// chosen.
class TFolderDialog {
public:
    QString Title;
    QString FolderName() const { return m_folderName; }
    // True on OK, with FolderName() then holding the full path.
    bool Execute(QWidget* parent);

private:
    QString m_folderName;
};
