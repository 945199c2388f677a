#pragma once

#include <QColor>
#include <QList>
#include <QString>

class QWidget;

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
