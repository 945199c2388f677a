/*
 * Builds the proof window: a fixed-width column of controls beside a TProofView that draws the
 * chosen families at several sizes. Open() and takeMainSettings() copy the main window's sample
 * settings, give the families to the view, and rebuild the controls from the faces' OpenType
 * features, variation axes and named instances. Every control change ends in redraw(). It turns
 * the sizes, the features that differ from their defaults and the axes the user has moved into a
 * look for the view. sheetSettings() hands the same settings to the PDF export.
 */
#include "Epreuve.h"

#include "Details.h"

#include "Fontlist.h"
#include "RegisteredFeatures.h"
#include "WindowFonts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The sliders count in tenths: axes such as the optical size or the slant are fractional.
constexpr int sliderSteps = 10;
// HarfBuzz counts only the alternates of single substitutions: a feature that takes a number but
// shows none (a character variant drawn by a contextual lookup) takes one up to this.
constexpr int unknownAlternates = 99;
constexpr int controlsWidth = 320; // pixels
constexpr QSize openingSize(1100, 720);

// Joins the sizes as "12, 18, 24", the text the sizes field starts with.
QString sizesText(const QList<int>& sizes) {
    QStringList items;
    for (const int size : sizes)
        items.append(QString::number(size));
    return items.join(QStringLiteral(", "));
}

// Whole values show no decimal and others show one, with a French comma: 100.0 gives "100" and
// 12.5 gives "12,5".
QString axisValueText(double value) {
    return QLocale(QLocale::French).toString(value, 'f', value == std::round(value) ? 0 : 1);
}

// A font's own name shown as it is, not read for a keyboard shortcut.
QString withoutMnemonic(const QString& text) {
    // Doubling each ampersand makes the label show "A&B" as written instead of underlining the B.
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The widgets built in the initialiser list exist before layOut() places them and before the
// connections below reach them.
TFormEpreuve::TFormEpreuve(TFormprincipal& main)
    : TForm(&main), EditTailles(new QLineEdit), LabelErreurTailles(new QLabel),
      ComboInstances(new QComboBox), ButtonExporter(new QPushButton), ButtonFermer(new QPushButton),
      View(new TProofView), m_main(main) {
    setFont(secondaryWindowFont());
    setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("Épreuve"));
    layOut();
    connectHandler(EditTailles, &QLineEdit::editingFinished, this,
                   &TFormEpreuve::EditTaillesChanged);
    connectHandler(ButtonExporter, &QAbstractButton::clicked, this,
                   &TFormEpreuve::ButtonExporterClick);
    connectHandler(ButtonFermer, &QAbstractButton::clicked, this, &TFormEpreuve::ButtonFermerClick);
    // Connected to activated rather than currentIndexChanged: only the user's choice moves the
    // sliders, not the resets to -1 made by axisMoved and buildSliders.
    connect(ComboInstances, &QComboBox::activated, this,
            [this](int index) { runGuarded([&] { instanceChosen(index); }); });
}

TFormEpreuve::~TFormEpreuve() = default;

void TFormEpreuve::layOut() {
    auto* sizesLabel = new QLabel(QStringLiteral("&Tailles en points :"));
    sizesLabel->setBuddy(EditTailles);
    EditTailles->setAccessibleName(QStringLiteral("Tailles en points"));
    EditTailles->setText(sizesText(m_sizes));
    LabelErreurTailles->setWordWrap(true);
    LabelErreurTailles->setStyleSheet(QStringLiteral("color: #b00000"));
    LabelErreurTailles->hide();
    ComboInstances->setAccessibleName(QStringLiteral("Instances nommées"));
    ComboInstances->setPlaceholderText(QStringLiteral("Instances nommées"));
    ButtonExporter->setText(QStringLiteral("E&xporter en PDF..."));
    ButtonFermer->setText(QStringLiteral("&Fermer"));

    auto* controls = new QWidget;
    auto* column = new QVBoxLayout(controls);
    column->addWidget(sizesLabel);
    column->addWidget(EditTailles);
    column->addWidget(LabelErreurTailles);
    column->addSpacing(8);
    // The few sliders above the many switches.
    column->addWidget(heading(QStringLiteral("Axes variables")));
    column->addWidget(ComboInstances);
    // The axis rows and feature rows are kept as layouts so that buildControls can empty them and
    // fill them again for other families.
    m_axisRows = new QVBoxLayout;
    column->addLayout(m_axisRows);
    column->addSpacing(8);
    column->addWidget(heading(QStringLiteral("Caractéristiques OpenType")));
    m_featureRows = new QVBoxLayout;
    column->addLayout(m_featureRows);
    column->addStretch();
    auto* controlsScroll = new QScrollArea;
    controlsScroll->setAccessibleName(QStringLiteral("Réglages de l'épreuve"));
    controlsScroll->setWidget(controls);
    controlsScroll->setWidgetResizable(true);
    controlsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonExporter);
    buttons->addWidget(ButtonFermer);
    auto* side = new QVBoxLayout;
    side->addWidget(controlsScroll);
    side->addLayout(buttons);
    auto* sideWidget = new QWidget;
    sideWidget->setLayout(side);
    sideWidget->setFixedWidth(controlsWidth);

    auto* central = new QWidget;
    auto* row = new QHBoxLayout(central);
    row->addWidget(sideWidget);
    row->addWidget(View, 1);
    setCentralWidget(central);
    // Within a small screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The opening size of 1100 by 720 shrinks to nine tenths of the available screen on each side
    // where that is smaller. For example, a 1280 by 720 area gives 1100 by 648.
    resize(screen ? openingSize.boundedTo(screen->availableGeometry().size() * 9 / 10)
                  : openingSize);
}

void TFormEpreuve::Open(const QStringList& families) {
    // The settings are read before the view gets the families, because their style selects the
    // faces drawn.
    m_mainSettings = m_main.sampleSettings();
    View->setFamilies(families, m_mainSettings.style);
    // The actions go on the blocks the view has just made, and buildControls reads those blocks'
    // features and axes.
    offerFamilyCommands();
    buildControls();
    redraw();
    Show();
}

void TFormEpreuve::takeMainSettings() {
    const TFontStyles style = m_mainSettings.style;
    // The previous style is kept to see whether the faces change. With the same style, the
    // controls keep their state and only the drawing follows the new settings.
    m_mainSettings = m_main.sampleSettings();
    // Another style may be drawn with other faces, of other features and axes.
    if (m_mainSettings.style != style) {
        // families() reads the blocks currently shown; it is evaluated before setFamilies replaces
        // them.
        View->setFamilies(families(), m_mainSettings.style);
        offerFamilyCommands();
        buildControls();
    }
    redraw();
}

void TFormEpreuve::offerFamilyCommands() {
    for (TProofBlock* block : View->blocks()) {
        const QString family = block->family();
        // The actions are parented to the block and deleted with it. Each lambda holds its own
        // copy of the family name.
        block->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* details = new QAction(QStringLiteral("&Détails..."), block);
        connect(details, &QAction::triggered, this, [this, family] {
            // The style is read when the action fires, so it follows any later takeMainSettings.
            runGuarded([&] { showFamilyDetails(this, family, m_mainSettings.style); });
        });
        auto* characters = new QAction(QStringLiteral("&Table des caractères..."), block);
        connect(characters, &QAction::triggered, this,
                [this, family] { runGuarded([&] { m_main.showCharacterMap(family); }); });
        block->addActions({details, characters});
    }
}

QStringList TFormEpreuve::families() const {
    QStringList families;
    for (const TProofBlock* block : View->blocks())
        families.append(block->family());
    return families;
}

void TFormEpreuve::buildControls() {
    clearSwitchesAndSliders();
    buildSwitches();
    buildSliders();
}

void TFormEpreuve::clearSwitchesAndSliders() {
    // Both layouts are emptied the same way. For an item that is a nested row (a switch with its
    // number, or a slider with its value), the row's widgets are deleted before the item itself.
    for (QLayout* rows : {static_cast<QLayout*>(m_featureRows), static_cast<QLayout*>(m_axisRows)})
        while (QLayoutItem* item = rows->takeAt(0)) {
            if (QLayout* layout = item->layout())
                while (QLayoutItem* inner = layout->takeAt(0)) {
                    delete inner->widget();
                    delete inner;
                }
            // widget() is null for a layout item, and deleting null does nothing.
            delete item->widget();
            delete item;
        }
}

// A switch for every tag any family has, named as the first family that has it names it; a
// number for those with alternates, up to the most any family has.
void TFormEpreuve::buildSwitches() {
    // The QMap keeps tags sorted, so the switches come in tag order rather than in the order the
    // faces list them.
    m_features.clear();
    QMap<QByteArray, OpenTypeFeature> features;
    for (const TProofBlock* block : View->blocks())
        for (const OpenTypeFeature& feature : block->openType().features) {
            auto known = features.find(feature.tag);
            if (known == features.end())
                features.insert(feature.tag, feature);
            else
                known->alternates = qMax(known->alternates, feature.alternates);
        }
    for (const OpenTypeFeature& feature : std::as_const(features)) {
        // The default is stored with each switch so that chosenFeatures sends only changes.
        FeatureSwitch control{feature.tag, feature.onByDefault,
                              new QCheckBox(withoutMnemonic(featureCaption(feature))), nullptr};
        control.box->setChecked(feature.onByDefault);
        connect(control.box, &QCheckBox::toggled, this, [this] { runGuarded([&] { redraw(); }); });
        auto* line = new QHBoxLayout;
        line->addWidget(control.box, 1);
        if (feature.alternates > 0 || takesAlternateNumber(feature.tag)) {
            control.alternate = new QSpinBox;
            // The numbers start at 1: a feature with 3 alternates gives 1 to 3, and one with no
            // alternates shown gives 1 to unknownAlternates.
            control.alternate->setRange(1, feature.alternates > 0 ? feature.alternates
                                                                  : unknownAlternates);
            control.alternate->setAccessibleName(
                QStringLiteral("Variante de %1").arg(QString::fromLatin1(feature.tag)));
            connect(control.alternate, &QSpinBox::valueChanged, this,
                    [this] { runGuarded([&] { redraw(); }); });
            line->addWidget(control.alternate);
        }
        m_featureRows->addLayout(line);
        m_features.append(control);
    }
    if (m_features.isEmpty())
        m_featureRows->addWidget(new QLabel(QStringLiteral("Aucune caractéristique.")));
}

// A slider for every axis tag any family has, from the smallest minimum to the largest maximum,
// at the first family's default; and every family's named instances.
void TFormEpreuve::buildSliders() {
    m_axes.clear();
    m_instances.clear();
    ComboInstances->clear();
    QList<VariationAxis> axes;
    for (const TProofBlock* block : View->blocks()) {
        const FaceOpenType& face = block->openType();
        for (const VariationAxis& axis : face.axes) {
            // A linear search keeps the axes in the order they are first met, unlike the sorted
            // features.
            auto known = std::find_if(axes.begin(), axes.end(), [&](const VariationAxis& other) {
                return other.tag == axis.tag;
            });
            if (known == axes.end()) {
                axes.append(axis);
                continue;
            }
            // Ranges only widen: a weight axis of 100 to 900 in one family and 200 to 1000 in
            // another gives 100 to 1000. The default stays the first family's.
            known->minimum = qMin(known->minimum, axis.minimum);
            known->maximum = qMax(known->maximum, axis.maximum);
        }
        for (const NamedInstance& instance : face.instances) {
            // An instance name already listed by an earlier family is skipped. This keeps the
            // combo's rows and m_instances parallel, with row i holding m_instances[i].
            if (ComboInstances->findText(instance.name) >= 0)
                continue;
            QList<AxisSetting> settings;
            // Coordinates pair with the face's axes by position, and the shorter of the two lists
            // bounds the pairs.
            for (qsizetype i = 0; i < qMin(instance.coordinates.size(), face.axes.size()); ++i)
                settings.append({face.axes[i].tag, instance.coordinates[i]});
            ComboInstances->addItem(instance.name);
            m_instances.append(settings);
        }
    }
    // At first no instance is shown as chosen and the placeholder shows. The combo is hidden when
    // no face has instances.
    ComboInstances->setCurrentIndex(-1);
    ComboInstances->setVisible(!m_instances.isEmpty());
    for (const VariationAxis& axis : axes) {
        const QString caption =
            axis.name.isEmpty()
                ? QString::fromLatin1(axis.tag)
                : QStringLiteral("%1 — %2").arg(QString::fromLatin1(axis.tag), axis.name);
        AxisSlider control{axis.tag, new QSlider(Qt::Horizontal), new QLabel, false};
        control.slider->setAccessibleName(caption);
        // The range is in tenths and rounded outward: an axis from 8.25 to 72.04 gives 82 to 721.
        control.slider->setRange(int(std::floor(axis.minimum * sliderSteps)),
                                 int(std::ceil(axis.maximum * sliderSteps)));
        // An arrow key moves one whole unit, which is ten tenths.
        control.slider->setSingleStep(sliderSteps);
        // The page step is about a tenth of the range and at least one unit: a range of 0 to 10000
        // gives 1000.
        control.slider->setPageStep(
            qMax(sliderSteps, control.slider->maximum() / 10 - control.slider->minimum() / 10));
        // The value is set before the slider is connected, so placing the default marks nothing as
        // set and draws nothing.
        control.slider->setValue(int(std::lround(axis.defaultValue * sliderSteps)));
        control.value->setText(axisValueText(axis.defaultValue));
        control.value->setMinimumWidth(
            control.value->fontMetrics().horizontalAdvance(QStringLiteral("0000,0")));
        // The index this control will have in m_axes. It is captured by value, so the slot finds
        // its control however the list grows.
        const qsizetype index = m_axes.size();
        connect(control.slider, &QSlider::valueChanged, this,
                [this, index] { runGuarded([&] { axisMoved(index); }); });
        auto* line = new QHBoxLayout;
        line->addWidget(control.slider, 1);
        line->addWidget(control.value);
        m_axisRows->addWidget(new QLabel(withoutMnemonic(caption)));
        m_axisRows->addLayout(line);
        m_axes.append(control);
    }
    if (m_axes.isEmpty())
        m_axisRows->addWidget(new QLabel(QStringLiteral("Aucun axe variable.")));
}

void TFormEpreuve::axisMoved(qsizetype axis) {
    AxisSlider& control = m_axes[axis];
    // Marking the axis as set sends it through chosenAxes. An axis never moved is left at each
    // face's own default.
    control.set = true;
    control.value->setText(axisValueText(double(control.slider->value()) / sliderSteps));
    // The sliders no longer show the instance chosen.
    ComboInstances->setCurrentIndex(-1);
    redraw();
}

void TFormEpreuve::instanceChosen(int index) {
    // The placeholder index or an index out of range does nothing.
    if (index < 0 || index >= m_instances.size())
        return;
    // Axes the instance does not name keep their position and their set flag.
    for (const AxisSetting& setting : m_instances[index])
        for (AxisSlider& control : m_axes)
            if (control.tag == setting.tag) {
                // Signals are blocked so that moving the slider does not call axisMoved. That call
                // would clear the instance just chosen and redraw once for each axis.
                const QSignalBlocker quiet(control.slider);
                control.slider->setValue(int(std::lround(setting.value * sliderSteps)));
                control.set = true;
                control.value->setText(axisValueText(setting.value));
            }
    redraw();
}

void TFormEpreuve::EditTaillesChanged() {
    QString error;
    // A valid list hides any earlier error. The view redraws only when the sizes differ, so
    // finishing an edit that changed nothing draws nothing.
    if (const std::optional<QList<int>> sizes = parseWaterfallSizes(EditTailles->text(), &error)) {
        LabelErreurTailles->hide();
        LabelErreurTailles->clear();
        if (*sizes != m_sizes) {
            m_sizes = *sizes;
            redraw();
        }
        return;
    }
    // An invalid text leaves m_sizes as it was, so the proof keeps its last sizes while the error
    // shows.
    LabelErreurTailles->setText(error);
    LabelErreurTailles->show();
}

QList<FeatureSetting> TFormEpreuve::chosenFeatures() const {
    QList<FeatureSetting> chosen;
    for (const FeatureSwitch& control : m_features) {
        const bool on = control.box->isChecked();
        const int alternate = control.alternate ? control.alternate->value() : 1;
        // Only departures from the face's default are sent. A default-on switch turned off gives
        // 0, an on switch set to 3 gives 3, and a default-on switch left on at 1 gives nothing.
        if (on != control.onByDefault || (on && alternate != 1))
            chosen.append({control.tag, on ? alternate : 0});
    }
    return chosen;
}

QList<AxisSetting> TFormEpreuve::chosenAxes() const {
    QList<AxisSetting> chosen;
    for (const AxisSlider& control : m_axes)
        if (control.set)
            chosen.append({control.tag, float(control.slider->value()) / sliderSteps});
    return chosen;
}

SampleSettings TFormEpreuve::sheetSettings() const {
    SampleSettings settings = m_mainSettings;
    if (settings.text.isEmpty())
        settings.text = QString::fromUtf16(defaultProofText);
    // The window draws no picture: neither does its sheet.
    settings.picture = QImage();
    settings.proof = {m_sizes, chosenFeatures(), chosenAxes()};
    return settings;
}

void TFormEpreuve::redraw() {
    const SampleSettings settings = sheetSettings();
    // The view gets the same text, sizes, features and axes as the exported sheet, along with the
    // main window's colours.
    View->setLook({settings.text, settings.proof.sizes, settings.proof.features,
                   settings.proof.axes, settings.textColour, settings.backgroundColour});
}

void TFormEpreuve::ButtonFermerClick() {
    Close();
}

void TFormEpreuve::ButtonExporterClick() {
    // Exports the families the view shows with the settings it draws, so the PDF matches the
    // window.
    m_main.exportSheet(families(), sheetSettings(), this);
}
