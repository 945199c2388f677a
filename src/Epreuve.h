#pragma once

#include "Application.h"
#include "ProofView.h"
#include "Specimen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QVBoxLayout;
class TFormprincipal;

// The sample when the text box is empty: every letter of the French alphabet but the accented.
inline constexpr char16_t defaultProofText[] = u"Portez ce vieux whisky au juge blond qui fume";

// The proof window: a closer look at one family or at the collection's, side by side, each at a
// list of sizes, with a switch for every OpenType feature and a slider for every variable axis
// of the families shown, each applied to the families that have it. It draws with the main
// window's sample, style and colours, taken when it opens and at each "Visualiser".
class TFormEpreuve : public TForm {
    Q_OBJECT
public:
    explicit TFormEpreuve(TFormprincipal& main);
    ~TFormEpreuve() override;

    // Shows these families with the main window's settings of now, their switches and sliders
    // at their defaults.
    void Open(const QStringList& families);
    // Draws with the main window's sample, style and colours of now.
    void takeMainSettings();
    void EditTaillesChanged();
    void ButtonExporterClick();
    void ButtonFermerClick();

    // What the window draws, as the sheet draws it.
    SampleSettings sheetSettings() const;
    QStringList families() const;

    QLineEdit* const EditTailles;
    QLabel* const LabelErreurTailles;
    QComboBox* const ComboInstances;
    QPushButton* const ButtonExporter;
    QPushButton* const ButtonFermer;
    TProofView* const View;

    // A feature's switch, and its number for a feature with alternates.
    struct FeatureSwitch {
        QByteArray tag;
        bool onByDefault = false;
        QCheckBox* box = nullptr;
        QSpinBox* alternate = nullptr;
    };
    // An axis's slider, in tenths of the axis's unit, and its value shown beside it.
    struct AxisSlider {
        QByteArray tag;
        QSlider* slider = nullptr;
        QLabel* value = nullptr;
        bool set = false; // moved by the user: the other families stay at their default
    };
    const QList<FeatureSwitch>& featureSwitches() const { return m_features; }
    const QList<AxisSlider>& axisSliders() const { return m_axes; }

private:
    void layOut();
    // The switches and sliders of the families shown, at their defaults.
    void buildControls();
    void buildSwitches();
    void buildSliders();
    void clearSwitchesAndSliders();
    // Each block's own menu (a right click on it): the details and the character map of its
    // family.
    void offerFamilyCommands();
    void axisMoved(qsizetype axis);
    void instanceChosen(int index);
    void redraw();
    QList<FeatureSetting> chosenFeatures() const;
    QList<AxisSetting> chosenAxes() const;

    TFormprincipal& m_main;
    QVBoxLayout* m_featureRows = nullptr;
    QVBoxLayout* m_axisRows = nullptr;
    QList<FeatureSwitch> m_features;
    QList<AxisSlider> m_axes;
    // Each named instance's axes, in the list's order.
    QList<QList<AxisSetting>> m_instances;
    SampleSettings m_mainSettings;
    QList<int> m_sizes = defaultWaterfallSizes();
};
