#pragma once

#include "Application.h"
#include "ListBox.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TGauge;
class TImage;
class TPanel;
class TSpeedButton;

namespace Ui {
class TFormprincipal;
}

// The main window: the font list, the sample settings and the window's commands.
class TFormprincipal : public TForm {
    Q_OBJECT
public:
    explicit TFormprincipal(QWidget* parent = nullptr);
    ~TFormprincipal() override;

    void FormCreate() override;
    void FormActivate() override;
    void ListBox1MeasureItem(int index, int& height);
    void DrawItem(int index, const QRect& rect, TOwnerDrawState state);
    void ListBox1Click();
    void ListBox1DblClick();
    void ButtonvisualiserClick();
    void ButtonQuitterClick();
    void Quitter1Click();

    // The sample style: the style of the text box's own font.
    TFontStyles sampleStyle() const;

    std::unique_ptr<Ui::TFormprincipal> ui;
    TListBox* const ListBox1;
    QLabel* const FontLabel;
    TGauge* const ProgressBar1;
    QPushButton* const Buttonvisualiser;
    QPushButton* const ButtonQuitter;
    TSpeedButton* const SpeedButtonSelection;
    QLineEdit* const Edittext;
    QSlider* const TrackBarTaille;
    TPanel* const PanelCouleur;
    TPanel* const PanelCoulFond;
    TImage* const Image1;
};

extern TFormprincipal* Formprincipal;

// The interface font of the windows: "MS Sans Serif", 13 pixels high.
QFont windowFont();
