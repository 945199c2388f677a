#include "Dialogs.h"

#include "Bitmap.h"

#include <QColorDialog>
#include <QFileDialog>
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
        clear();
        try {
            TBitmap bitmap;
            bitmap.LoadFromFile(path);
            if (!bitmap.Empty())
                setPixmap(QPixmap::fromImage(bitmap.image().scaled(
                    size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        } catch (...) {
            // Not a picture we can show: the pane stays empty.
        }
    }
};

} // namespace

TColorDialog::TColorDialog() {
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        m_customColors.append(Qt::white);
}

bool TColorDialog::Execute(QWidget* parent) {
    const QList<QColor> othersColors = sharedCustomColors();
    setSharedCustomColors(m_customColors);
    QColorDialog dialog(m_color, parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        m_color = dialog.selectedColor();
        m_customColors = sharedCustomColors();
    }
    setSharedCustomColors(othersColors);
    return accepted;
}

bool TOpenPictureDialog::Execute(QWidget* parent) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(Filter);
    if (!m_fileName.isEmpty())
        dialog.selectFile(m_fileName);

    auto* preview = new PicturePreview(&dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::showFile);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    m_fileName = dialog.selectedFiles().first();
    return true;
}
