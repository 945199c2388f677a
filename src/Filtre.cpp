/*
 * Runs the filter tool window of the main window. Its controls build a FamilyFilter, and each
 * change to them applies it again to the main font list. ApplyFilter asks the installed faces
 * which rows pass and, when coverage sorting is ticked, how many sample characters each family
 * lacks, then hands both answers to the list as per-row callbacks. Nothing reaches the list until
 * Open sets m_open. Closing the window clears the callbacks and the missing-character boxes.
 */
#include "Filtre.h"

#include "CatalogueText.h"
#include "Fontlist.h"
#include "WindowFonts.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Where the languages' codes are kept in their rows.
constexpr int languageCodeRole = Qt::UserRole;
// Room enough for about ten languages at once.
constexpr int languageRowsShown = 10;
// Between the main window's frame and the filter window's.
constexpr int gapToMainWindow = 8;

// The top-left corner of a frame of this size just right of the main window's, kept on its screen.
QPoint besideMainWindow(const QWidget& main, const QSize& size) {
    const QRect mainFrame = main.frameGeometry();
    // Uses the main window's own screen, or the primary screen while the main window has none.
    const QRect screen = main.screen() ? main.screen()->availableGeometry()
                                       : QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is the last pixel inside the frame, so the +1 starts just past it before the
    // gap is added; the top is level with the main frame's top.
    QPoint corner(mainFrame.right() + 1 + gapToMainWindow, mainFrame.top());
    // The left bound is applied last, so it wins when the frame is wider than the screen. For a
    // 300-wide frame on a screen spanning 0 to 1919, x ends up between 0 and 1620.
    corner.setX(qMax(screen.left(), qMin(corner.x(), screen.right() + 1 - size.width())));
    corner.setY(qMax(screen.top(), qMin(corner.y(), screen.bottom() + 1 - size.height())));
    return corner;
}

} // namespace

QString familyCount(int shown, int total) {
    // QLocale's French digit grouping formats both numbers. For example, familyCount(0, 12) gives
    // "0 famille sur 12".
    const QLocale french(QLocale::French);
    // French counts nought and one in the singular.
    return QStringLiteral("%1 %2 sur %3")
        .arg(french.toString(shown),
             shown <= 1 ? QStringLiteral("famille") : QStringLiteral("familles"),
             french.toString(total));
}

bool containsIgnoringAccents(const QString& text, const QString& part) {
    // Both texts go through the same withoutCaseAndAccents folding before the plain substring
    // test.
    return withoutCaseAndAccents(text).contains(withoutCaseAndAccents(part));
}

TFormFiltre::TFormFiltre(TFormprincipal& main)
    : TForm(&main), EditNom(new QLineEdit), CheckBoxTexte(new QCheckBox), EditLangue(new QLineEdit),
      ListLangues(new QListWidget), CheckBoxChasseFixe(new QCheckBox),
      CheckBoxCouverture(new QCheckBox), CheckBoxAbsents(new QCheckBox), LabelCompte(new QLabel),
      ButtonFermer(new QPushButton), m_main(main) {
    setFont(secondaryWindowFont());
    // A tool window of the main window: above it, not above the other programs' windows.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Filtrer les typo"));
    layOut();
    // The language rows are filled before any handler is connected, so setting their check states
    // runs no filter.
    fillLanguages();

    // Each control that changes the filter applies it again at once. The language search box only
    // hides rows, and a hidden row keeps its tick, which still filters.
    connectHandler(EditNom, &QLineEdit::textChanged, this, &TFormFiltre::ApplyFilter);
    connectHandler(EditLangue, &QLineEdit::textChanged, this, &TFormFiltre::showMatchingLanguages);
    connectHandler(ListLangues, &QListWidget::itemChanged, this, &TFormFiltre::ApplyFilter);
    for (QCheckBox* box : {CheckBoxTexte, CheckBoxChasseFixe, CheckBoxCouverture, CheckBoxAbsents})
        connectHandler(box, &QAbstractButton::toggled, this, &TFormFiltre::ApplyFilter);
    connectHandler(ButtonFermer, &QAbstractButton::clicked, this, &TFormFiltre::ButtonFermerClick);
}

TFormFiltre::~TFormFiltre() = default;

void TFormFiltre::layOut() {
    auto* nameLabel = new QLabel(QStringLiteral("&Nom contient :"));
    nameLabel->setBuddy(EditNom);
    EditNom->setAccessibleName(QStringLiteral("Nom contient"));
    CheckBoxTexte->setText(QStringLiteral("Dessine tous les caractères du &texte"));
    auto* languagesLabel = new QLabel(QStringLiteral("&Langues couvertes :"));
    languagesLabel->setBuddy(EditLangue);
    EditLangue->setPlaceholderText(QStringLiteral("Chercher une langue"));
    EditLangue->setAccessibleName(QStringLiteral("Chercher une langue"));
    ListLangues->setAccessibleName(QStringLiteral("Langues couvertes"));
    ListLangues->setUniformItemSizes(true);
    // Sized from the font's line height, so about ten rows show at any font size. The list also
    // takes the column's spare height.
    ListLangues->setMinimumHeight(ListLangues->fontMetrics().height() * languageRowsShown);
    CheckBoxChasseFixe->setText(QStringLiteral("&Chasse fixe seulement"));
    CheckBoxCouverture->setText(QStringLiteral("T&rier par couverture du texte"));
    CheckBoxAbsents->setText(QStringLiteral("&Marquer d'un carré les caractères absents"));
    LabelCompte->setTextFormat(Qt::PlainText);
    ButtonFermer->setText(QStringLiteral("Fermer"));

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(EditNom, 1);
    column->addLayout(nameRow);
    column->addWidget(CheckBoxTexte);
    column->addWidget(languagesLabel);
    column->addWidget(EditLangue);
    column->addWidget(ListLangues, 1);
    column->addWidget(CheckBoxChasseFixe);
    column->addWidget(CheckBoxCouverture);
    column->addWidget(CheckBoxAbsents);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(LabelCompte, 1);
    bottomRow->addWidget(ButtonFermer);
    column->addLayout(bottomRow);
    setCentralWidget(central);
    // Sized once to the contents' size hint as laid out now, before any count is in the label.
    const QSize size = central->sizeHint();
    setClientSize(size.width(), size.height());
}

void TFormFiltre::fillLanguages() {
    // Keeps itemChanged quiet while rows are added and unchecked.
    const QSignalBlocker quiet(ListLangues);
    for (const CatalogueLanguage& language : FaceFacts::languages()) {
        auto* row = new QListWidgetItem(language.caption(), ListLangues);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
        // The filter receives the code, while the search box matches the caption.
        row->setData(languageCodeRole, language.code);
    }
}

void TFormFiltre::showMatchingLanguages() {
    // The caption holds the French name, the language's own name and its code.
    const QString wanted = EditLangue->text().trimmed();
    // Rows that fail the search are hidden, not removed, so their ticks remain and currentFilter
    // still reads them.
    for (int row = 0; row < ListLangues->count(); ++row)
        ListLangues->setRowHidden(row,
                                  !containsIgnoringAccents(ListLangues->item(row)->text(), wanted));
}

FamilyFilter TFormFiltre::currentFilter() const {
    FamilyFilter filter;
    filter.namePart = EditNom->text().trimmed();
    // Uses the sample of the last fill, set by Visualiser, not the text as typed now. The rows are
    // tested against the text they were drawn with.
    if (CheckBoxTexte->isChecked())
        filter.sample = m_main.filledSample;
    for (int row = 0; row < ListLangues->count(); ++row)
        if (ListLangues->item(row)->checkState() == Qt::Checked)
            filter.languages.append(ListLangues->item(row)->data(languageCodeRole).toString());
    filter.fixedWidthOnly = CheckBoxChasseFixe->isChecked();
    // The style is read anew each time the filter is applied.
    filter.style = m_main.sampleStyle();
    return filter;
}

void TFormFiltre::Open() {
    // Placed beside the main window whenever it opens from closed. Opening it while it is already
    // open leaves it where it is.
    if (!m_open)
        setDesignedPosition(besideMainWindow(m_main, frameGeometry().size()));
    m_open = true;
    Show();
    // m_open must be set first, because ApplyFilter returns at once while it is false.
    ApplyFilter();
}

void TFormFiltre::ApplyFilter() {
    if (!m_open)
        return;
    TListBox& list = *m_main.ListBox1;
    // Asked each time: the faces shown change when fonts are opened.
    const std::shared_ptr<const FaceFacts> faces = installedFaceFacts();
    const FamilyFilter filter = currentFilter();
    // Asked once for every row of the fill; a new fill forgets the answers until asked again.
    const QStringList families = list.Items()->toStringList();
    TListBoxShownRows::RowTest shows;
    // An empty filter leaves the test empty, which is the same value FormClose hands the list.
    if (!filter.isEmpty())
        shows = [passing = faces->passing(families, filter)](int index) {
            return passing.value(index);
        };
    TListBoxShownRows::RowRank rank;
    // The list orders its rows by each family's count of sample characters missing in the sample's
    // style.
    if (CheckBoxCouverture->isChecked())
        rank = [missing =
                    faces->missingCounts(families, m_main.filledSample, m_main.sampleStyle())](
                   int index) { return missing.value(index); };
    list.setShownRows(std::move(shows), std::move(rank));
    // Missing characters are marked only while the window is open and the box is ticked.
    m_main.setMissingCharacters(CheckBoxAbsents->isChecked() ? MissingCharacters::HollowBox
                                                             : MissingCharacters::AsTheFontDraws);
    LabelCompte->setText(familyCount(list.shownCount(), list.Items()->Count()));
}

void TFormFiltre::ButtonFermerClick() {
    Close();
}

void TFormFiltre::FormClose() {
    // Undoes all that ApplyFilter applied. With m_open false, the main window's later refilter
    // calls do nothing until Open.
    m_open = false;
    m_main.ListBox1->setShownRows({});
    m_main.setMissingCharacters(MissingCharacters::AsTheFontDraws);
}
