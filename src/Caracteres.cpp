/*
 * Builds the character map window for one family: the face is looked up once, in the sample's
 * style at opening, and the grid's model is rebuilt whenever the chosen size or the grid's width
 * changes the column count or the cell side. The label describes the cell under the pointer; when
 * the pointer leaves the grid or the current cell moves, it falls back to the selected cell.
 * Search keeps a list of matching character indexes and a position in it that Enter advances,
 * wrapping round. Choosing a cell inserts its text into the main window's edit box.
 */
#include "Caracteres.h"

#include "Edit.h"
#include "FontCatalogue.h"
#include "Fontlist.h"
#include "WindowFonts.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int smallestSize = 8;
constexpr int largestSize = 96;
constexpr int startingSize = 20; // points
// Room around a character in its cell, in pixels.
constexpr int cellPadding = 8;
// The client area: about sixteen cells across at the starting size.
constexpr int windowWidth = 640;
constexpr int windowHeight = 520;

} // namespace

TFormCaracteres::TFormCaracteres(TFormprincipal& main, const QString& family)
    : TForm(&main), SpinTaille(new QSpinBox), EditRecherche(new QLineEdit),
      LabelResultats(new QLabel), Grille(new CharacterGrid), LabelCaractere(new QLabel),
      m_main(main), m_family(family), m_style(main.sampleStyle()) {
    setFont(secondaryWindowFont());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Table des caractères – ") + family);
    // Without a face the map keeps its default value and the window still opens; describeSelected
    // reports a map with no characters.
    if (const std::optional<FontFaceFile> face = rowFace(family, m_style))
        m_map = CharacterMap::ofFace(*face);
    // layOutCells reads the size layOut put in the spin box, and it sets spans on the model's
    // rows, so both layOut and setModel must come first.
    layOut();
    Grille->setModel(&m_cells);
    layOutCells();

    connectHandler(SpinTaille, &QSpinBox::valueChanged, this, &TFormCaracteres::SpinTailleChange);
    connectHandler(EditRecherche, &QLineEdit::textChanged, this,
                   &TFormCaracteres::EditRechercheChange);
    connectHandler(EditRecherche, &QLineEdit::returnPressed, this,
                   &TFormCaracteres::EditRechercheEnter);
    connect(Grille, &CharacterGrid::chosen, this,
            [this](const QModelIndex& index) { runGuarded([&] { GrilleChoose(index); }); });
    connect(Grille, &QAbstractItemView::entered, this, &TFormCaracteres::describe);
    connect(Grille, &QAbstractItemView::viewportEntered, this, &TFormCaracteres::describeSelected);
    connect(Grille, &CharacterGrid::left, this, &TFormCaracteres::describeSelected);
    // layOutCells returns early when neither the column count nor the side has changed, so most
    // resizes do not rebuild the model.
    connect(Grille, &CharacterGrid::resized, this, &TFormCaracteres::layOutCells);
    connect(Grille->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFormCaracteres::describeSelected);
    // Selects the map's first character and describes it; for an empty map indexOfCharacter gives
    // an invalid index and nothing is selected.
    selectCharacter(0);
    describeSelected();
}

TFormCaracteres::~TFormCaracteres() = default;

void TFormCaracteres::layOut() {
    // The ampersands make Alt+T and Alt+R move the focus to each label's buddy.
    auto* sizeLabel = new QLabel(QStringLiteral("&Taille :"));
    sizeLabel->setBuddy(SpinTaille);
    SpinTaille->setRange(smallestSize, largestSize);
    SpinTaille->setValue(startingSize);
    SpinTaille->setSuffix(QStringLiteral(" pt"));
    SpinTaille->setAccessibleName(QStringLiteral("Taille des caractères"));
    auto* searchLabel = new QLabel(QStringLiteral("&Rechercher :"));
    searchLabel->setBuddy(EditRecherche);
    EditRecherche->setPlaceholderText(QStringLiteral("Nom ou U+0151"));
    EditRecherche->setAccessibleName(QStringLiteral("Rechercher un caractère"));
    EditRecherche->setClearButtonEnabled(true);
    // Plain text, so a count or a Unicode name is never read as markup.
    LabelResultats->setTextFormat(Qt::PlainText);
    Grille->setAccessibleName(QStringLiteral("Caractères de la police"));
    LabelCaractere->setTextFormat(Qt::PlainText);
    LabelCaractere->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    auto* controls = new QHBoxLayout;
    controls->addWidget(sizeLabel);
    controls->addWidget(SpinTaille);
    controls->addSpacing(16);
    controls->addWidget(searchLabel);
    controls->addWidget(EditRecherche, 1);
    controls->addWidget(LabelResultats);
    column->addLayout(controls);
    column->addWidget(Grille, 1);
    column->addWidget(LabelCaractere);
    setCentralWidget(central);
    setClientSize(windowWidth, windowHeight);
}

// The side is the font's line height plus padding: for example, a 28-pixel line height gives
// 36-pixel cells, and a 600-pixel viewport then holds 600 / 36 = 16 columns.
void TFormCaracteres::layOutCells() {
    const QFont font = makeUnmergedFont(m_family, SpinTaille->value(), m_style);
    const int side = QFontMetrics(font).height() + cellPadding;
    const int columns = qMax(1, Grille->viewport()->width() / side);
    // Rebuilding would reset the model for nothing. The row test makes the first call build the
    // rows even when the header's default size happens to equal the side.
    if (columns == m_cells.columns() && side == Grille->verticalHeader()->defaultSectionSize() &&
        m_cells.rowCount() > 0)
        return;
    // Read before setMap resets the model, which clears the view's current index; the same
    // character is selected again by its index in the map afterwards.
    const std::optional<char32_t> selected = selectedCharacter();
    m_cells.setCellFont(font);
    m_cells.setMap(&m_map, columns);
    Grille->horizontalHeader()->setDefaultSectionSize(side);
    Grille->verticalHeader()->setDefaultSectionSize(side);
    // Heading rows move when the column count changes, so old spans are cleared and each heading
    // then spans the full width.
    Grille->clearSpans();
    for (const int row : m_cells.headingRows())
        Grille->setSpan(row, 0, 1, columns);
    if (selected)
        selectCharacter(m_map.indexOf(*selected));
}

std::optional<char32_t> TFormCaracteres::selectedCharacter() const {
    // The role gives -1 for headings and for blank cells at a block's end. An invalid current
    // index gives a null variant, which toLongLong reads as 0, so validity is tested as well.
    const qlonglong at =
        Grille->currentIndex().data(CharacterGridModel::characterIndexRole).toLongLong();
    if (!Grille->currentIndex().isValid() || at < 0)
        return {};
    return m_map.characters()[at];
}

void TFormCaracteres::selectCharacter(qsizetype characterIndex) {
    const QModelIndex cell = m_cells.indexOfCharacter(characterIndex);
    if (!cell.isValid())
        return;
    Grille->setCurrentIndex(cell);
    Grille->scrollTo(cell);
}

// A heading, a blank cell or no cell under the pointer shows the selected character instead.
void TFormCaracteres::describe(const QModelIndex& index) {
    const qlonglong at = index.data(CharacterGridModel::characterIndexRole).toLongLong();
    if (!index.isValid() || at < 0) {
        describeSelected();
        return;
    }
    LabelCaractere->setText(characterDescription(m_map.characters()[at]));
}

void TFormCaracteres::describeSelected() {
    if (m_map.characters().isEmpty()) {
        LabelCaractere->setText(QStringLiteral("Aucun caractère lisible dans cette police"));
        return;
    }
    const std::optional<char32_t> selected = selectedCharacter();
    LabelCaractere->setText(selected ? characterDescription(*selected) : QString());
}

void TFormCaracteres::SpinTailleChange() {
    layOutCells();
}

// Each edit starts again at the first match, in the order search returns.
void TFormCaracteres::EditRechercheChange() {
    m_matches = m_map.search(EditRecherche->text());
    showMatch(0);
}

// Steps to the next match and wraps round: with 3 matches, 0, 1, 2, 0.
void TFormCaracteres::EditRechercheEnter() {
    if (!m_matches.isEmpty())
        showMatch((m_match + 1) % m_matches.size());
}

void TFormCaracteres::showMatch(qsizetype matchNumber) {
    // m_match is -1 while nothing matches.
    m_match = m_matches.isEmpty() ? -1 : matchNumber;
    // Blank text clears the count and leaves the selection where it is, whatever search returned.
    if (EditRecherche->text().trimmed().isEmpty()) {
        LabelResultats->clear();
        return;
    }
    if (m_matches.isEmpty()) {
        LabelResultats->setText(QStringLiteral("Aucun caractère trouvé"));
        return;
    }
    // One-based, with French number forms: the first of 12 matches reads "1 sur 12".
    const QLocale french(QLocale::French);
    LabelResultats->setText(
        QStringLiteral("%1 sur %2")
            .arg(french.toString(m_match + 1), french.toString(m_matches.size())));
    // When this moves the current cell, currentChanged also updates the description.
    selectCharacter(m_matches[m_match]);
}

void TFormCaracteres::GrilleChoose(const QModelIndex& index) {
    const qlonglong at = index.data(CharacterGridModel::characterIndexRole).toLongLong();
    // Headings and blank cells insert nothing.
    if (!index.isValid() || at < 0)
        return;
    // Inserted as typed: the text box's letter case applies, the cursor goes after it.
    m_main.Edittext->insert(characterText(m_map.characters()[at]));
}
