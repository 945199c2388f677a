/*
 * Tests the character map of a face and its window. CharacterMap's characters, blocks, indexOf and
 * search are checked, along with characterName and codePointText, against fontTools and Python's
 * Unicode names read through pythonReadingOf. A test font holding exactly builtCharacters is built
 * by a Python script into a temporary fonts folder. addBuiltFont returns a fontconfig fragment for
 * that folder, and builtFontFile finds the file again beside the configuration named by
 * FONTCONFIG_FILE. Each window test creates an AppFixture and shows the main window before it
 * opens the map through Formprincipal. It then drives the grid, the search field and the sample
 * text with QTest events.
 */
#include "AppFixture.h"
#include "Caracteres.h"
#include "CharacterMap.h"
#include "FaceOpenType.h"
#include "FontFolderMain.h"
#include "RunProgram.h"

#include <QAccessible>
#include <QCheckBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>

// The map of a face's characters: what it holds, compared with fontTools' reading of the same
// files, the Unicode names and the search; and its window, from the font list's row menu to the
// sample text.

namespace {

// Fonts that must be installed at these system paths. The CJK file is a collection, so a face
// index is passed with it.
const QString dejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const QString cjkCollection =
    QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
// The family name the build script writes into the test font. Window tests open the map by this
// name.
const QString builtFamily = QStringLiteral("Glyphora Map Test");

// What fontTools reads of the face at an index (argv[2]) of a file (argv[1]): the code points of
// its best Unicode character map, and the Unicode name Python gives each, where it has one.
const QString referenceScript = QStringLiteral(R"(
import json, sys, unicodedata
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1], fontNumber=int(sys.argv[2]), lazy=True)
characters = sorted(font.getBestCmap())
json.dump({"characters": characters,
           "names": {str(c): unicodedata.name(chr(c), "") for c in characters}}, sys.stdout)
)");

// The letters of English (without which Qt would not take the font for Latin text), ß, ő and €
// in three more blocks of the Basic Multilingual Plane, a kana, a character of the private use
// area and one beyond the plane.
QList<char32_t> lettersFrom(char32_t first) {
    // Returns 26 consecutive code points starting at first; U'A' gives A to Z.
    QList<char32_t> letters;
    for (char32_t letter = first; letter < first + 26; ++letter)
        letters.append(letter);
    return letters;
}
// There are 58 characters in ascending order, the order the map lists them in. A–Z sit at indices
// 0–25, a–z at 26–51, and then ß at 52, ő at 53, € at 54, the kana at 55, U+E000 at 56 and U+1F600
// at 57.
const QList<char32_t> builtCharacters =
    lettersFrom(U'A') + lettersFrom(U'a') +
    QList<char32_t>{0xDF, 0x151, 0x20AC, 0x3042, 0xE000, 0x1F600};

// Builds the font into folder/fonts and returns configuration text that includes the shared test
// font configuration, adds the folder as a font directory and accepts every file in it. The paths
// are HTML-escaped because the text is XML.
QString addBuiltFont(const QTemporaryDir& folder) {
    const QString fonts = folder.filePath(QStringLiteral("fonts"));
    QDir().mkpath(fonts);
    QStringList arguments{QStringLiteral(GLYPHORA_MAP_FONT_SCRIPT),
                          QDir(fonts).filePath(QStringLiteral("GlyphoraMapTest.ttf")), builtFamily};
    for (const char32_t c : builtCharacters)
        arguments.append(QString::number(uint(c), 16));
    // A failed build stops the whole test run, since every built-font test would otherwise fail
    // for an unrelated reason.
    if (run(QStringLiteral("/usr/bin/python3"), arguments) != 0)
        qFatal("python3-fonttools could not build the test font");
    return QStringLiteral("<include>%1</include>\n<dir>%2</dir>\n"
                          "<selectfont><acceptfont><glob>%2/*</glob></acceptfont></selectfont>\n")
        .arg(QStringLiteral(GLYPHORA_TEST_FONTS).toHtmlEscaped(), fonts.toHtmlEscaped());
}

// The built font, found again from the configuration fontconfig was pointed at.
QString builtFontFile() {
    // This finds the font only when the configuration file sits at the top of the same folder that
    // addBuiltFont filled, since both paths end in fonts/GlyphoraMapTest.ttf.
    return QFileInfo(QFile::decodeName(qgetenv("FONTCONFIG_FILE")))
        .dir()
        .filePath(QStringLiteral("fonts/GlyphoraMapTest.ttf"));
}

// The result holds "characters", a sorted array of code points, and "names", keyed by the decimal
// code point as text.
QJsonObject referenceFor(const QString& file, int index) {
    return pythonReadingOf(referenceScript, file, index);
}

// Turns search results, which are indices into map.characters(), back into code points so they can
// be compared with expected characters.
QList<char32_t> charactersAt(const CharacterMap& map, const QList<qsizetype>& indices) {
    QList<char32_t> characters;
    for (const qsizetype index : indices)
        characters.append(map.characters().at(index));
    return characters;
}

CharacterMap builtMap() {
    return CharacterMap::ofFace({QFile::encodeName(builtFontFile()), 0});
}

// The grid's cell of a character, which must be there.
QModelIndex cellOf(const TFormCaracteres& window, char32_t character) {
    // The cast relies on the grid's model being a CharacterGridModel. A character absent from the
    // map gives indexOf -1, which is why it must be there.
    const auto* cells = static_cast<const CharacterGridModel*>(window.Grille->model());
    return cells->indexOfCharacter(window.map().indexOf(character));
}

} // namespace

class TestCaracteres : public QObject {
    Q_OBJECT

private slots:
    void builtFontsCharactersAndBlocks();
    void sameCharactersAsFontTools_data();
    void sameCharactersAsFontTools();
    void unicodeNames_data();
    void unicodeNames();
    void search_data();
    void search();
    void opensFromTheRowMenu();
    void describesHoveredAndSelectedCell();
    void searchSelectsMatches();
    void sizeChangesCells();
    void cellsReadThroughAccessibility();
    void choosingPutsTheCharacterAtTheCursor_data();
    void choosingPutsTheCharacterAtTheCursor();
};

void TestCaracteres::builtFontsCharactersAndBlocks() {
    // Blocks are (name, first index, count). Basic Latin spans indices 0–51, and every other block
    // holds one character.
    const CharacterMap map = builtMap();
    QCOMPARE(map.characters(), builtCharacters);
    const QList<CharacterBlock> blocks{
        {QStringLiteral("Basic Latin"), 0, 52},      {QStringLiteral("Latin 1 Supplement"), 52, 1},
        {QStringLiteral("Latin Extended A"), 53, 1}, {QStringLiteral("Currency Symbols"), 54, 1},
        {QStringLiteral("Hiragana"), 55, 1},         {QStringLiteral("Private Use Area"), 56, 1},
        {QStringLiteral("Emoticons"), 57, 1},
    };
    QCOMPARE(map.blocks(), blocks);
    QCOMPARE(map.indexOf(0x151), 53);
    // The digit zero is not in the built font, so its index is -1.
    QCOMPARE(map.indexOf(0x30), -1);
}

void TestCaracteres::sameCharactersAsFontTools_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::newRow("DejaVu Sans") << dejaVuSans << 0;
    QTest::newRow("Noto Sans CJK, second face of the collection") << cjkCollection << 1;
    QTest::newRow("built font") << builtFontFile() << 0;
}

// Every character fontTools finds in the best character map, no other, each in the block of its
// code point's run, named as Python names it.
void TestCaracteres::sameCharactersAsFontTools() {
    QFETCH(QString, file);
    QFETCH(int, index);
    const QJsonObject reference = referenceFor(file, index);
    QList<char32_t> expected;
    for (const QJsonValue c : reference.value(QStringLiteral("characters")).toArray())
        expected.append(char32_t(c.toInteger()));
    const CharacterMap map = CharacterMap::ofFace({QFile::encodeName(file), index});
    QCOMPARE(map.characters(), expected);

    // The blocks must tile the character list: each begins where the previous ended, none is
    // empty, and together they end at the list's size.
    qsizetype next = 0;
    for (const CharacterBlock& block : map.blocks()) {
        QCOMPARE(block.first, next);
        QVERIFY(block.count > 0);
        next += block.count;
    }
    QCOMPARE(next, map.characters().size());

    // Names are looked up by the decimal text of the code point, as the script wrote them.
    // Characters Python leaves unnamed are skipped, because characterName labels those instead, as
    // the control and private use rows below show.
    const QJsonObject names = reference.value(QStringLiteral("names")).toObject();
    for (const char32_t c : map.characters()) {
        const QString name = names.value(QString::number(uint(c))).toString();
        if (!name.isEmpty())
            QCOMPARE(characterName(c), name);
    }
}

void TestCaracteres::unicodeNames_data() {
    QTest::addColumn<uint>("character");
    QTest::addColumn<QString>("codePoint");
    QTest::addColumn<QString>("name");
    // Code points are written in uppercase hexadecimal with at least four digits, so 0x41 becomes
    // "U+0041" and 0x1F600 keeps its five digits.
    QTest::newRow("Latin") << 0x151u << "U+0151"
                           << "LATIN SMALL LETTER O WITH DOUBLE ACUTE";
    QTest::newRow("ASCII") << 0x41u << "U+0041"
                           << "LATIN CAPITAL LETTER A";
    QTest::newRow("ideograph") << 0x4E00u << "U+4E00"
                               << "CJK UNIFIED IDEOGRAPH-4E00";
    QTest::newRow("beyond the plane") << 0x1F600u << "U+1F600"
                                      << "GRINNING FACE";
    // Characters without a name are labelled by ICU.
    QTest::newRow("control") << 0x9u << "U+0009"
                             << "<control-0009>";
    QTest::newRow("private use") << 0xE000u << "U+E000"
                                 << "<private use area-E000>";
}

void TestCaracteres::unicodeNames() {
    QFETCH(uint, character);
    QFETCH(QString, codePoint);
    QFETCH(QString, name);
    QCOMPARE(codePointText(character), codePoint);
    QCOMPARE(characterName(character), name);
}

// All these queries run on the built font, so only its 58 characters can be found. The expected
// lists are in the map's order.
void TestCaracteres::search_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<char32_t>>("found");
    using Found = QList<char32_t>;
    QTest::newRow("name part") << "double acute" << Found{0x151};
    QTest::newRow("name part in capitals") << "DOUBLE ACUTE" << Found{0x151};
    // Case and extra spaces do not matter; "  double   acute " matches as "double acute" does.
    QTest::newRow("name part, spaces around") << "  double   acute " << Found{0x151};
    QTest::newRow("several") << "letter sharp" << Found{0xDF};
    // "latin capital letter" finds exactly the 26 capitals, since no other built character has
    // that name part.
    QTest::newRow("many") << "latin capital letter" << lettersFrom(U'A');
    QTest::newRow("beyond the plane") << "grinning" << Found{0x1F600};
    QTest::newRow("U+ notation") << "U+0151" << Found{0x151};
    // A "U+" prefix is accepted in either case and with fewer than four digits.
    QTest::newRow("U+ notation, small, short") << "u+151" << Found{0x151};
    QTest::newRow("U+ notation, beyond the plane") << "U+1F600" << Found{0x1F600};
    QTest::newRow("hexadecimal digits") << "20AC" << Found{0x20AC};
    QTest::newRow("hexadecimal digits that also are a name part") << "e000" << Found{0xE000};
    QTest::newRow("the character itself") << "ő" << Found{0x151};
    // The emoji is two UTF-16 units in the query but matches as one character.
    QTest::newRow("a character beyond the plane itself") << "😀" << Found{0x1F600};
    // A code point or character the face does not map finds nothing, even though Unicode names it.
    QTest::newRow("a code point the face lacks") << "U+00E7" << Found{};
    QTest::newRow("a character the face lacks") << "ç" << Found{};
    QTest::newRow("no name holds it") << "cyrillic" << Found{};
    QTest::newRow("nothing") << "" << Found{};
}

void TestCaracteres::search() {
    QFETCH(QString, query);
    QFETCH(QList<char32_t>, found);
    const CharacterMap map = builtMap();
    QCOMPARE(charactersAt(map, map.search(query)), found);
}

void TestCaracteres::opensFromTheRowMenu() {
    AppFixture app;
    QVERIFY(app.showMainWindow());
    TListBox& list = *Formprincipal->ListBox1;
    // The second row is the built family, and the context menu opened on it below decides which
    // family the command maps.
    list.Items()->Assign({"DejaVu Sans", builtFamily});
    QAction* command = nullptr;
    for (QAction* item : Formprincipal->RowMenu->actions())
        if (item->text() == QStringLiteral("&Table des caractères..."))
            command = item;
    QVERIFY(command);
    // viewRowOf turns the item number into the view's row before its rectangle is taken.
    const QRect second = list.visualRect(list.viewRowOf(1));
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, second.center(),
                                list.viewport()->mapToGlobal(second.center()));
    QApplication::sendEvent(list.viewport(), &menuEvent);
    // The menu appears only after the event is handled, so the test waits for it.
    QTRY_VERIFY(Formprincipal->RowMenu->isVisible());
    command->trigger();
    // The menu is hidden by hand because triggering the action directly does not close it.
    Formprincipal->RowMenu->hide();

    TFormCaracteres* window = Formprincipal->FormCaracteres;
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Table des caractères – Glyphora Map Test"));
    QCOMPARE(window->map().characters(), builtCharacters);
    // Each block under its heading, which spans the grid's width.
    const QAbstractItemModel* cells = window->Grille->model();
    // Row 0 is the block's heading. It spans every column, carries -1 as its character index and
    // has no flags, so it cannot be selected.
    QCOMPARE(cells->index(0, 0).data().toString(), QStringLiteral("Basic Latin"));
    QCOMPARE(window->Grille->columnSpan(0, 0), cells->columnCount());
    QCOMPARE(cells->index(0, 0).data(CharacterGridModel::characterIndexRole), QVariant(-1LL));
    QCOMPARE(cells->index(0, 0).flags(), Qt::NoItemFlags);
    const int columns = cells->columnCount();
    QCOMPARE(cells->index(1, 0).data().toString(), QStringLiteral("A"));
    QCOMPARE(cells->index(1, 1).data().toString(), QStringLiteral("B"));
    // The first cell of row 2 follows a full row of characters; with 16 columns it holds 'A' + 16
    // = 'Q'.
    QCOMPARE(cells->index(2, 0).data().toString(), QString(QChar(u'A' + columns)));
    // The heading row comes before ceil(52 / columns) rows of characters. With 16 columns that is
    // 4 rows of 16, 16, 16 and 4 cells, so the next heading is at row 5, and row 4 is empty from
    // column 4 on.
    const int headingRow = 1 + (52 + columns - 1) / columns;
    if (52 % columns != 0) // the block's last row is not full
        QCOMPARE(cells->index(headingRow - 1, 52 % columns).flags(), Qt::NoItemFlags);
    QCOMPARE(cells->index(headingRow, 0).data().toString(), QStringLiteral("Latin 1 Supplement"));
    QCOMPARE(cells->index(headingRow + 1, 0).data().toString(), QStringLiteral("ß"));
    // Drawn in the face alone.
    const QFont font = cellOf(*window, 0x151).data(Qt::FontRole).value<QFont>();
    QCOMPARE(QFontInfo(font).family(), builtFamily);
    QVERIFY(font.styleStrategy() & QFont::NoFontMerging);

    // The map of the same family is the same window; another family's takes its place, and so
    // does the map of a family in another style, drawn with that style's face.
    Formprincipal->showCharacterMap(builtFamily);
    QCOMPARE(Formprincipal->FormCaracteres, window);
    // The bold box is clicked before the map is opened, so the new window takes the bold style.
    // Clicking it again below returns the next map to regular.
    QTest::mouseClick(Formprincipal->CheckBoxgras, Qt::LeftButton);
    Formprincipal->showCharacterMap(QStringLiteral("DejaVu Sans"));
    QCOMPARE(Formprincipal->FormCaracteres->style(), TFontStyles(fsBold));
    QVERIFY(cellOf(*Formprincipal->FormCaracteres, U'A').data(Qt::FontRole).value<QFont>().bold());
    // The bold face's count is kept so that it can be compared with the regular face's.
    const qsizetype boldCharacters = Formprincipal->FormCaracteres->map().characters().size();
    QTest::mouseClick(Formprincipal->CheckBoxgras, Qt::LeftButton);
    Formprincipal->showCharacterMap(QStringLiteral("DejaVu Sans"));
    // DejaVu Sans Bold maps fewer characters than DejaVu Sans.
    QVERIFY(Formprincipal->FormCaracteres->map().characters().size() > boldCharacters);
}

void TestCaracteres::describesHoveredAndSelectedCell() {
    AppFixture app;
    QVERIFY(app.showMainWindow());
    Formprincipal->showCharacterMap(builtFamily);
    TFormCaracteres& window = *Formprincipal->FormCaracteres;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // On opening, the first character, A, is described.
    QCOMPARE(window.LabelCaractere->text(), QStringLiteral("U+0041 LATIN CAPITAL LETTER A"));

    QWidget* cells = window.Grille->viewport();
    const QPoint over = window.Grille->visualRect(cellOf(window, 0x151)).center();
    QTest::mouseMove(cells, over);
    QTRY_COMPARE(window.LabelCaractere->text(),
                 QStringLiteral("U+0151 LATIN SMALL LETTER O WITH DOUBLE ACUTE"));
    // Leaving the grid makes the label describe the selected character again instead of the one
    // last hovered.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cells, &leave);
    QCOMPARE(window.LabelCaractere->text(), QStringLiteral("U+0041 LATIN CAPITAL LETTER A"));

    // From the keyboard: right to B; down from ß past the next block's heading to ő.
    window.Grille->setFocus();
    QTest::keyClick(window.Grille, Qt::Key_Right);
    QCOMPARE(window.LabelCaractere->text(), QStringLiteral("U+0042 LATIN CAPITAL LETTER B"));
    // ß is alone in its row, and the row below it is the heading of the next block. A Down press
    // must therefore skip that heading and land on ő.
    window.selectCharacter(window.map().indexOf(0xDF));
    QTest::keyClick(window.Grille, Qt::Key_Down);
    QCOMPARE(window.selectedCharacter(), std::optional<char32_t>(0x151));
    QCOMPARE(window.LabelCaractere->text(),
             QStringLiteral("U+0151 LATIN SMALL LETTER O WITH DOUBLE ACUTE"));
    // A click selects €, and the label follows the selection.
    QTest::mouseClick(cells, Qt::LeftButton, {},
                      window.Grille->visualRect(cellOf(window, 0x20AC)).center());
    QCOMPARE(window.LabelCaractere->text(), QStringLiteral("U+20AC EURO SIGN"));
}

void TestCaracteres::searchSelectsMatches() {
    AppFixture app;
    QVERIFY(app.showMainWindow());
    Formprincipal->showCharacterMap(builtFamily);
    TFormCaracteres& window = *Formprincipal->FormCaracteres;
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Typing selects the first match at once, and the label shows its position among the matches.
    QTest::keyClicks(window.EditRecherche, QStringLiteral("double acute"));
    QCOMPARE(window.selectedCharacter(), std::optional<char32_t>(0x151));
    QCOMPARE(window.LabelResultats->text(), QStringLiteral("1 sur 1"));
    QCOMPARE(window.LabelCaractere->text(),
             QStringLiteral("U+0151 LATIN SMALL LETTER O WITH DOUBLE ACUTE"));

    window.EditRecherche->setText(QStringLiteral("small letter"));
    // "small letter" matches a–z, ß and ő, which makes 28.
    QCOMPARE(window.LabelResultats->text(), QStringLiteral("1 sur 28"));
    QCOMPARE(window.selectedCharacter(), std::optional<char32_t>(U'a'));
    // Enter goes on to the next match, and from the last back to the first.
    QTest::keyClick(window.EditRecherche, Qt::Key_Return);
    QCOMPARE(window.selectedCharacter(), std::optional<char32_t>(U'b'));
    QCOMPARE(window.LabelResultats->text(), QStringLiteral("2 sur 28"));
    // From b, match 2, 26 more presses reach match 28, ő. One more press wraps to a.
    for (int press = 0; press < 26; ++press)
        QTest::keyClick(window.EditRecherche, Qt::Key_Return);
    QCOMPARE(window.selectedCharacter(), std::optional<char32_t>(0x151));
    QTest::keyClick(window.EditRecherche, Qt::Key_Return);
    QCOMPARE(window.selectedCharacter(), std::optional<char32_t>(U'a'));

    window.EditRecherche->setText(QStringLiteral("U+1F600"));
    QCOMPARE(window.selectedCharacter(), std::optional<char32_t>(0x1F600));
    // A query with no match leaves the previous selection in place.
    window.EditRecherche->setText(QStringLiteral("cyrillic"));
    QCOMPARE(window.LabelResultats->text(), QStringLiteral("Aucun caractère trouvé"));
    QCOMPARE(window.selectedCharacter(), std::optional<char32_t>(0x1F600));
}

void TestCaracteres::sizeChangesCells() {
    AppFixture app;
    QVERIFY(app.showMainWindow());
    Formprincipal->showCharacterMap(QStringLiteral("DejaVu Sans"));
    TFormCaracteres& window = *Formprincipal->FormCaracteres;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.selectCharacter(window.map().indexOf(0x151));
    const int columns = window.Grille->model()->columnCount();
    // Row 1 is the first row of characters, since row 0 is a heading.
    const int side = window.Grille->rowHeight(1);
    // Doubling the size must enlarge the cells by more than half, fit fewer of them in a row and
    // keep them square.
    window.SpinTaille->setValue(window.SpinTaille->value() * 2);
    QVERIFY(window.Grille->rowHeight(1) > side * 3 / 2);
    QVERIFY(window.Grille->model()->columnCount() < columns);
    QCOMPARE(window.Grille->columnWidth(0), window.Grille->rowHeight(1));
    // The selected character stays selected, and in sight.
    QCOMPARE(window.selectedCharacter(), std::optional<char32_t>(0x151));
    // The current cell must still be inside the viewport, so the grid scrolls to it after the
    // layout changes.
    QVERIFY(window.Grille->viewport()->rect().contains(
        window.Grille->visualRect(window.Grille->currentIndex())));
}

void TestCaracteres::cellsReadThroughAccessibility() {
    AppFixture app;
    QVERIFY(app.showMainWindow());
    Formprincipal->showCharacterMap(builtFamily);
    TFormCaracteres& window = *Formprincipal->FormCaracteres;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(window.Grille);
    // The grid must expose a table interface so that its cells can be reached by row and column.
    QVERIFY(grid && grid->tableInterface());
    QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("Caractères de la police"));
    const QModelIndex cell = cellOf(window, 0x151);
    QAccessibleInterface* accessibleCell =
        grid->tableInterface()->cellAt(cell.row(), cell.column());
    QVERIFY(accessibleCell);
    // A cell's accessible name joins the character, its code point and its Unicode name.
    QCOMPARE(accessibleCell->text(QAccessible::Name),
             QStringLiteral("ő U+0151 LATIN SMALL LETTER O WITH DOUBLE ACUTE"));
    // The size box and the search field need their own accessible names, since they have no label
    // that names them.
    for (QWidget* unnamed :
         {static_cast<QWidget*>(window.SpinTaille), static_cast<QWidget*>(window.EditRecherche)})
        QVERIFY(!QAccessible::queryAccessibleInterface(unnamed)->text(QAccessible::Name).isEmpty());
}

void TestCaracteres::choosingPutsTheCharacterAtTheCursor_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("majusculeClicks");
    QTest::addColumn<uint>("character");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    // Each case runs twice, once choosing by a double-click and once by Enter on the selected
    // cell.
    for (const bool byEnter : {false, true}) {
        const char* how = byEnter ? "Enter" : "double-click";
        QTest::addRow("%s, as typed", how) << byEnter << 0 << 0x151u << "Moőnde" << 3;
        // One click checks Majuscule, and the whole sample is then expected in capitals. ß becomes
        // "SS", two characters, so the cursor ends at 4 instead of 3.
        QTest::addRow("%s, Majuscule", how) << byEnter << 1 << 0x151u << "MOŐNDE" << 3;
        QTest::addRow("%s, Majuscule, a letter that grows", how)
            << byEnter << 1 << 0xDFu << "MOSSNDE" << 4;
        // Two clicks check and then uncheck Majuscule, and the expected text, inserted A included,
        // is then all lowercase.
        QTest::addRow("%s, Majuscule unchecked", how) << byEnter << 2 << 0x41u << "moande" << 3;
    }
}

// Into "Monde" after "Mo", as typing there would.
void TestCaracteres::choosingPutsTheCharacterAtTheCursor() {
    QFETCH(bool, byEnter);
    QFETCH(int, majusculeClicks);
    QFETCH(uint, character);
    QFETCH(QString, text);
    QFETCH(int, cursor);

    AppFixture app;
    QVERIFY(app.showMainWindow());
    TEdit& sample = *Formprincipal->Edittext;
    sample.setText(QStringLiteral("Monde"));
    for (int click = 0; click < majusculeClicks; ++click)
        QTest::mouseClick(Formprincipal->CheckBoxMajuscule, Qt::LeftButton);
    // The cursor is placed after "Mo", at position 2. Inserting one character leaves it at 3.
    sample.setCursorPosition(2);

    Formprincipal->showCharacterMap(builtFamily);
    TFormCaracteres& window = *Formprincipal->FormCaracteres;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The cell is found before the branch, but only the double-click uses its position.
    const QModelIndex cell = cellOf(window, character);
    if (byEnter) {
        window.selectCharacter(window.map().indexOf(character));
        window.Grille->setFocus();
        QTest::keyClick(window.Grille, Qt::Key_Return);
    } else {
        const QPoint at = window.Grille->visualRect(cell).center();
        QTest::mouseDClick(window.Grille->viewport(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(sample.text(), text);
    QCOMPARE(sample.cursorPosition(), cursor);
}

// addBuiltFont is handed to this main along with the test class. builtFontFile later finds the
// font it built through FONTCONFIG_FILE.
GLYPHORA_TEST_MAIN_WITH_FONTS(TestCaracteres, addBuiltFont)
#include "tst_caracteres.moc"
