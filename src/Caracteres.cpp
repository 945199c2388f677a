#include "Caracteres.h"

#include "Edit.h"
#include "FontCatalogue.h"
#include "Fontlist.h"
#include "WindowFonts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QSpinBox>
#include <QStyledItemDelegate>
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

QString textOf(char32_t character) {
    return QString::fromUcs4(&character, 1);
}

// "U+0151 LATIN SMALL LETTER O WITH DOUBLE ACUTE"
QString description(char32_t character) {
    return codePointText(character) + u' ' + characterName(character);
}

// Draws a character's cell straight in its font: the style's way of drawing an item view's cell,
// which lays out any text with an icon and a check box, costs several times more, and a page of
// a map draws hundreds of cells. Headings are drawn the style's way.
class CharacterCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.data(CharacterGridModel::characterIndexRole).toLongLong() < 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        painter->setFont(index.data(Qt::FontRole).value<QFont>());
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
    }
};

} // namespace

void CharacterGridModel::setMap(const CharacterMap* map, int columns) {
    beginResetModel();
    m_map = map;
    m_columns = qMax(1, columns);
    m_rows.clear();
    for (qsizetype block = 0; map && block < map->blocks().size(); ++block) {
        const CharacterBlock& run = map->blocks()[block];
        m_rows.append({block, run.first, true});
        for (qsizetype first = run.first; first < run.first + run.count; first += m_columns)
            m_rows.append({block, first, false});
    }
    endResetModel();
}

void CharacterGridModel::setCellFont(const QFont& font) {
    m_cellFont = font;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, m_columns - 1), {Qt::FontRole});
}

QList<int> CharacterGridModel::headingRows() const {
    QList<int> rows;
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].heading)
            rows.append(row);
    return rows;
}

QModelIndex CharacterGridModel::indexOfCharacter(qsizetype characterIndex) const {
    if (!m_map || characterIndex < 0 || characterIndex >= m_map->characters().size())
        return {};
    // The rows are in the characters' order, each heading before its block's first row: the
    // last row starting at or before the character holds it.
    const auto after =
        std::upper_bound(m_rows.begin(), m_rows.end(), characterIndex,
                         [](qsizetype wanted, const Row& row) { return wanted < row.first; });
    const int row = int(after - m_rows.begin()) - 1;
    return index(row, int(characterIndex - m_rows[row].first));
}

int CharacterGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CharacterGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

qsizetype CharacterGridModel::characterIndexAt(const QModelIndex& index) const {
    if (!m_map || !index.isValid() || index.row() >= m_rows.size())
        return -1;
    const Row& row = m_rows[index.row()];
    if (row.heading)
        return -1;
    const CharacterBlock& block = m_map->blocks()[row.block];
    const qsizetype at = row.first + index.column();
    return at < block.first + block.count ? at : -1;
}

QVariant CharacterGridModel::data(const QModelIndex& index, int role) const {
    if (!m_map || !index.isValid())
        return {};
    const Row& row = m_rows[index.row()];
    if (row.heading) {
        const QString& heading = m_map->blocks()[row.block].name;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return index.column() == 0 ? heading : QString();
        case Qt::TextAlignmentRole:
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return QGuiApplication::palette().button();
        case Qt::ForegroundRole: // a heading is no cell to select, but reads as plain text
            return QGuiApplication::palette().buttonText();
        case characterIndexRole:
            return qlonglong(-1);
        default:
            return {};
        }
    }
    const qsizetype at = characterIndexAt(index);
    if (at < 0)
        return role == characterIndexRole ? QVariant(qlonglong(-1)) : QVariant();
    const char32_t character = m_map->characters()[at];
    switch (role) {
    case Qt::DisplayRole:
        return textOf(character);
    case Qt::AccessibleTextRole:
        return textOf(character) + u' ' + description(character);
    case Qt::ToolTipRole:
        return description(character);
    case Qt::FontRole:
        return m_cellFont;
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignCenter);
    case characterIndexRole:
        return qlonglong(at);
    default:
        return {};
    }
}

Qt::ItemFlags CharacterGridModel::flags(const QModelIndex& index) const {
    // Headings and the empty cells that end a block are left out of the keyboard's way.
    return characterIndexAt(index) < 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

CharacterGrid::CharacterGrid(QWidget* parent) : QTableView(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Every cell of the same size, which the view then lays out without asking each one.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setMouseTracking(true);
    setItemDelegate(new CharacterCellDelegate(this));
}

void CharacterGrid::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
        emit chosen(currentIndex());
        return;
    }
    QTableView::keyPressEvent(event);
}

void CharacterGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index.flags() != Qt::NoItemFlags)
        emit chosen(index);
}

bool CharacterGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Leave)
        emit left();
    return QTableView::viewportEvent(event);
}

void CharacterGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    emit resized();
}

TFormCaracteres::TFormCaracteres(TFormprincipal& main, const QString& family)
    : TForm(&main), SpinTaille(new QSpinBox), EditRecherche(new QLineEdit),
      LabelResultats(new QLabel), Grille(new CharacterGrid), LabelCaractere(new QLabel),
      m_main(main), m_family(family), m_style(main.sampleStyle()) {
    setFont(secondaryWindowFont());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Table des caractères – ") + family);
    if (const std::optional<FontFaceFile> face = rowFace(family, m_style))
        m_map = CharacterMap::ofFace(*face);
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
    connect(Grille, &CharacterGrid::resized, this, &TFormCaracteres::layOutCells);
    connect(Grille->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFormCaracteres::describeSelected);
    selectCharacter(0);
    describeSelected();
}

TFormCaracteres::~TFormCaracteres() = default;

void TFormCaracteres::layOut() {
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

void TFormCaracteres::layOutCells() {
    const QFont font = makeUnmergedFont(m_family, SpinTaille->value(), m_style);
    const int side = QFontMetrics(font).height() + cellPadding;
    const int columns = qMax(1, Grille->viewport()->width() / side);
    if (columns == m_cells.columns() && side == Grille->verticalHeader()->defaultSectionSize() &&
        m_cells.rowCount() > 0)
        return;
    const std::optional<char32_t> selected = selectedCharacter();
    m_cells.setCellFont(font);
    m_cells.setMap(&m_map, columns);
    Grille->horizontalHeader()->setDefaultSectionSize(side);
    Grille->verticalHeader()->setDefaultSectionSize(side);
    Grille->clearSpans();
    for (const int row : m_cells.headingRows())
        Grille->setSpan(row, 0, 1, columns);
    if (selected)
        selectCharacter(m_map.indexOf(*selected));
}

std::optional<char32_t> TFormCaracteres::selectedCharacter() const {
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

void TFormCaracteres::describe(const QModelIndex& index) {
    const qlonglong at = index.data(CharacterGridModel::characterIndexRole).toLongLong();
    if (!index.isValid() || at < 0) {
        describeSelected();
        return;
    }
    LabelCaractere->setText(description(m_map.characters()[at]));
}

void TFormCaracteres::describeSelected() {
    if (m_map.characters().isEmpty()) {
        LabelCaractere->setText(QStringLiteral("Aucun caractère lisible dans cette police"));
        return;
    }
    const std::optional<char32_t> selected = selectedCharacter();
    LabelCaractere->setText(selected ? description(*selected) : QString());
}

void TFormCaracteres::SpinTailleChange() {
    layOutCells();
}

void TFormCaracteres::EditRechercheChange() {
    m_matches = m_map.search(EditRecherche->text());
    showMatch(0);
}

void TFormCaracteres::EditRechercheEnter() {
    if (!m_matches.isEmpty())
        showMatch((m_match + 1) % m_matches.size());
}

void TFormCaracteres::showMatch(qsizetype matchNumber) {
    m_match = m_matches.isEmpty() ? -1 : matchNumber;
    if (EditRecherche->text().trimmed().isEmpty()) {
        LabelResultats->clear();
        return;
    }
    if (m_matches.isEmpty()) {
        LabelResultats->setText(QStringLiteral("Aucun caractère trouvé"));
        return;
    }
    const QLocale french(QLocale::French);
    LabelResultats->setText(
        QStringLiteral("%1 sur %2")
            .arg(french.toString(m_match + 1), french.toString(m_matches.size())));
    selectCharacter(m_matches[m_match]);
}

void TFormCaracteres::GrilleChoose(const QModelIndex& index) {
    const qlonglong at = index.data(CharacterGridModel::characterIndexRole).toLongLong();
    if (!index.isValid() || at < 0)
        return;
    // Inserted as typed: the text box's letter case applies, the cursor goes after it.
    m_main.Edittext->insert(textOf(m_map.characters()[at]));
}
