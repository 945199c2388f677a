/*
 * Runs the program's colour and file dialogs modally, always Qt's own rather than the system's.
 * The file dialogs are set up by prepare and answered through the replaceable runner that
 * fileDialogs holds, so any of them can be answered without being shown. Each dialog keeps its
 * last answer and opens on it next time. The colour dialog swaps its own custom colours into Qt's
 * process-wide set while it runs.
 */
#include "Dialogs.h"

#include "Bitmap.h"
#include "Replaceable.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

namespace {

QList<QColor> sharedCustomColors() {
    QList<QColor> colors;
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        colors.append(QColorDialog::customColor(i));
    return colors;
}

void setSharedCustomColors(const QList<QColor>& colors) {
    // Only as many colours as Qt has custom slots are written; extra ones are dropped.
    for (int i = 0; i < colors.size() && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, colors.at(i));
}

// Shows the selected bitmap beside the file list, read through the program's own bitmap reader
// so that a bad file can do no harm.
class PicturePreview : public QLabel {
public:
    explicit PicturePreview(QWidget* parent) : QLabel(parent) {
        setFixedSize(160, 160);
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::StyledPanel);
        setAccessibleName(QStringLiteral("Aperçu"));
    }

    void showFile(const QString& path) {
        // The previous picture goes first, so a file that fails to load leaves the pane empty.
        clear();
        try {
            TBitmap bitmap;
            bitmap.LoadFromFile(path);
            // The image is scaled to fit 152 by 152 pixels, keeping its aspect ratio, inside the
            // fixed 160-pixel pane.
            if (!bitmap.Empty())
                setPixmap(QPixmap::fromImage(bitmap.image().scaled(
                    size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        } catch (...) {
            // Not a picture we can show: the pane stays empty.
        }
    }
};

Replaceable<FileDialogRunner>& fileDialogs() {
    static Replaceable<FileDialogRunner> runner(
        [](QFileDialog& dialog) -> std::optional<QStringList> {
            // Cancelling, or accepting with no file selected, gives no answer.
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return std::nullopt;
            return dialog.selectedFiles();
        });
    return runner;
}

// Qt's own file dialog, in the program's French texts, on the last chosen name.
void prepare(QFileDialog& dialog, QFileDialog::AcceptMode acceptMode,
             QFileDialog::FileMode fileMode, const QString& filter, const QString& fileName) {
    // Qt's own dialog is needed, because its layout is where the picture preview is added.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(acceptMode);
    dialog.setFileMode(fileMode);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
}

// Runs the dialog; on OK the chosen files' full paths go into fileNames.
bool answer(QFileDialog& dialog, QStringList& fileNames) {
    std::optional<QStringList> chosen = fileDialogs()(dialog);
    // On cancel the previous answer is left as it was, so the next opening starts from it again.
    if (!chosen || chosen->isEmpty())
        return false;
    fileNames = std::move(*chosen);
    return true;
}

// The same for one file.
bool answer(QFileDialog& dialog, QString& fileName) {
    QStringList chosen;
    if (!answer(dialog, chosen))
        return false;
    fileName = chosen.first();
    return true;
}

} // namespace

FileDialogRunner setFileDialogRunner(FileDialogRunner replacement) {
    return fileDialogs().replace(std::move(replacement));
}

TColorDialog::TColorDialog() {
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        m_customColors.append(Qt::white);
}

bool TColorDialog::Execute(QWidget* parent) {
    // The custom colours in place are saved and this dialog's own put in. The saved ones are
    // restored afterwards, whether or not the user accepted.
    const QList<QColor> othersColors = sharedCustomColors();
    setSharedCustomColors(m_customColors);
    QColorDialog dialog(m_color, parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        m_color = dialog.selectedColor();
        // Custom colours edited in a cancelled dialog are not kept.
        m_customColors = sharedCustomColors();
    }
    setSharedCustomColors(othersColors);
    return accepted;
}

bool TOpenPictureDialog::Execute(QWidget* parent) {
    QFileDialog dialog(parent);
    prepare(dialog, QFileDialog::AcceptOpen, QFileDialog::AnyFile, Filter, m_fileName);

    auto* preview = new PicturePreview(&dialog);
    // The preview takes a new column on the right, spanning every row. If the dialog's layout is
    // no grid, the preview is not placed in it but still follows the selection.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::showFile);

    return answer(dialog, m_fileName);
}

bool TOpenDialog::Execute(QWidget* parent) {
    QFileDialog dialog(parent);
    const bool save = m_purpose == Purpose::Save;
    prepare(dialog, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen,
            save ? QFileDialog::AnyFile : QFileDialog::ExistingFile, Filter, m_fileName);
    // InitialDir counts only until a name has been chosen.
    if (m_fileName.isEmpty() && !InitialDir.isEmpty())
        dialog.setDirectory(InitialDir);
    dialog.setDefaultSuffix(DefaultExt);
    return answer(dialog, m_fileName);
}

bool TOpenFilesDialog::Execute(QWidget* parent) {
    QFileDialog dialog(parent, Title);
    prepare(dialog, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, Filter, QString());
    // Opens in the folder of the first file chosen last time.
    if (!m_fileNames.isEmpty())
        dialog.setDirectory(QFileInfo(m_fileNames.first()).absolutePath());
    return answer(dialog, m_fileNames);
}

bool TFolderDialog::Execute(QWidget* parent) {
    QFileDialog dialog(parent, Title);
    prepare(dialog, QFileDialog::AcceptOpen, QFileDialog::Directory, QString(), QString());
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!m_folderName.isEmpty())
        dialog.setDirectory(m_folderName);
    return answer(dialog, m_folderName);
}
