/*
 * Builds and runs the main window: the owner-drawn font list showing the sample in each family,
 * the sample's text, size, style, colours and picture, and the commands reaching the other
 * windows, PDF export, font opening and per-user install. Visualiser refills the list and records
 * the filled sample, then filters again and refreshes a visible proof window, so all windows draw
 * from the same settings. Each family command goes into both the row menu and the File menu; it
 * acts on the right-clicked row or on the name label's family. Changing the fonts shown first
 * drops prepared rows and the character map, then refills.
 */
#include "Fontlist.h"

#include "Align.h"
#include "Caracteres.h"
#include "Details.h"
#include "Epreuve.h"
#include "Filtre.h"
#include "FontOpening.h"
#include "Gauge.h"
#include "Liste.h"
#include "MainMenu.h"
#include "Maker.h"
#include "MessageBoxes.h"
#include "OfficeCaption.h"
#include "OpenedFonts.h"
#include "OutputFile.h"
#include "Panel.h"
#include "Screen.h"
#include "Shell.h"
#include "UserFontInstall.h"
#include "WindowFonts.h"
#include "logo.h"
#include "ui_Fontlist.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>

TFormprincipal* Formprincipal = nullptr;

namespace {

// A sheet written sooner than this shows no progress dialog.
constexpr int exportProgressDelay = 500; // milliseconds
// Wide enough for a window manager to show the dialog's whole title.
constexpr int exportProgressWidth = 320;
// Marks the "Fichier" menu's items that act on the name label's family.
constexpr const char* familyCommandProperty = "glyphoraFamilyCommand";

} // namespace

// The comma operator runs setupUi before ListBox1 is taken from ui. This works only while ui is
// declared before the members read from it, since members initialise in declaration order.
TFormprincipal::TFormprincipal(QWidget* parent)
    : TForm(parent), ui(std::make_unique<Ui::TFormprincipal>()),
      ListBox1((ui->setupUi(this), ui->ListBox1)), FontLabel(ui->FontLabel),
      ProgressBar1(ui->ProgressBar1), Buttonvisualiser(ui->Buttonvisualiser),
      ButtonQuitter(ui->ButtonQuitter), SpeedButton1(ui->SpeedButton1),
      SpeedButtonSelection(ui->SpeedButtonSelection), Edittext(ui->Edittext),
      CheckBoxgras(ui->CheckBoxgras), CheckBoxitalique(ui->CheckBoxitalique),
      CheckBoxMajuscule(ui->CheckBoxMajuscule), BitBtn1(ui->BitBtn1),
      TrackBarTaille(ui->TrackBarTaille), PanelCouleur(ui->PanelCouleur),
      PanelCoulFond(ui->PanelCoulFond), Image1(ui->Image1),
      MSOfficeCaption1(new TMSOfficeCaption(this)), MainMenu1(new TMainMenu(this)),
      RowMenu(new QMenu(this)) {
    setUpWindow();
    setUpFontList();
    setUpFamilyCommands();
    // Must come before connectHandlers, which connects the four actions this step creates.
    setUpFontOpening();
    connectHandlers();
}

void TFormprincipal::setUpWindow() {
    setFont(windowFont());
    Edittext->setFont(windowFont());
    setWindowIcon(QIcon(QStringLiteral(":/Glyphora.ico")));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setClientSize(625, 548);
    setPosition(Position::ScreenCenter);
    setDefaultButton(Buttonvisualiser);
    MSOfficeCaption1->setTexts(
        {QStringLiteral("Drevik's"), TMSOfficeCaption::FontKind::SystemBI},
        {QStringLiteral("Program -"), TMSOfficeCaption::FontKind::SystemB},
        {QStringLiteral("Orvak - Glyphora..."), TMSOfficeCaption::FontKind::System});

    // The progress bar fills whatever part of Panel2 the status bar leaves.
    auto* windowAlignment = new TAlignment(centralWidget());
    windowAlignment->dock(ui->CoolBar1, TAlignment::Edge::Top);
    windowAlignment->dock(ui->Panel2, TAlignment::Edge::Bottom);
    windowAlignment->dock(ui->Panel1, TAlignment::Edge::Bottom);
    auto* statusAlignment = new TAlignment(ui->Panel2);
    statusAlignment->dock(ui->StatusBar1, TAlignment::Edge::Left);
    statusAlignment->dock(ProgressBar1, TAlignment::Edge::Client);
    // Fixed colours keep the bar looking the same under any widget style.
    ProgressBar1->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid black; background: white; color: black; }"
                       "QProgressBar::chunk { background: silver; }"));

    FontLabel->setTextFormat(Qt::PlainText);
    PanelCouleur->setColor(Qt::black);
    PanelCoulFond->setColor(Qt::white);
    Image1->setAutoSize(true);
    SaveDialogPDF.Filter = QStringLiteral("Documents PDF (*.pdf)");
    SaveDialogPDF.DefaultExt = QStringLiteral("pdf");
}

void TFormprincipal::setUpFontList() {
    // In variable owner-draw mode, each row's height comes from OnMeasureItem and its picture from
    // OnDrawItem.
    ListBox1->setStyle(TListBox::Style::OwnerDrawVariable);
    ListBox1->setItemHeight(16);
    ListBox1->setDragMode(TListBox::DragMode::Automatic);
    ListBox1->listFont() = TFont{interfaceFaceName, 10, {}, Qt::black};
    ListBox1->OnMeasureItem = [this](int index, int& height) {
        ListBox1MeasureItem(index, height);
    };
    ListBox1->OnDrawItem = [this](int index, const QRect& rect, TOwnerDrawState state) {
        DrawItem(index, rect, state);
    };
    ListBox1->OnClick = [this] { ListBox1Click(); };
    ListBox1->OnDblClick = [this] { ListBox1DblClick(); };
    ListBox1->OnRowMenu = [this](int index, const QPoint& globalPosition) {
        ListBox1RowMenu(index, globalPosition);
    };
    RowMenu->setAccessibleName(QStringLiteral("Menu de la typo"));
}

void TFormprincipal::setUpFamilyCommands() {
    // Each command is added to both menus, and the order of the calls here is their order in both.
    addFamilyCommand(QStringLiteral("É&preuve..."),
                     [this](const QString& family) { openProof({family}); });
    addFamilyCommand(QStringLiteral("&Détails..."), [this](const QString& family) {
        showFamilyDetails(this, family, sampleStyle());
    });
    addFamilyCommand(QStringLiteral("&Table des caractères..."),
                     [this](const QString& family) { showCharacterMap(family); });
}

void TFormprincipal::setUpFontOpening() {
    OpenDialogFonts.Title = QStringLiteral("Ouvrir des polices");
    // Upper-case patterns are listed too, for dialogs that match case-sensitively.
    OpenDialogFonts.Filter = QStringLiteral(
        "Polices (*.ttf *.otf *.ttc *.otc *.woff *.woff2 *.pfb *.pfa *.pcf *.pcf.gz *.bdf "
        "*.TTF *.OTF *.TTC *.OTC *.WOFF *.WOFF2 *.PFB *.PFA *.PCF *.BDF);;Tous les fichiers (*)");
    FolderDialogFonts.Title = QStringLiteral("Ouvrir un dossier de polices");
    // Each item is inserted just before Visualiser1, so the items stay in their creation order
    // above it.
    const auto item = [this](const char* name, const QString& caption) {
        auto* action = new QAction(caption, ui->Fichier1);
        action->setObjectName(QString::fromLatin1(name));
        ui->Fichier1->insertAction(ui->Visualiser1, action);
        return action;
    };
    Ouvrirdespolices1 = item("Ouvrirdespolices1", QStringLiteral("&Ouvrir des polices..."));
    Ouvrirundossierdepolices1 =
        item("Ouvrirundossierdepolices1", QStringLiteral("Ouvrir un do&ssier de polices..."));
    Policesinstallees1 = item("Policesinstallees1", QStringLiteral("Polices &installées"));
    Installerpourmoi1 = item("Installerpourmoi1", QStringLiteral("I&nstaller pour moi"));
    ui->Fichier1->insertSeparator(ui->Visualiser1);
    // Enabled states are worked out each time the menu opens. Installed fonts is enabled only
    // while opened fonts are shown, and install-for-me only when the label's family came from
    // opened files.
    connect(ui->Fichier1, &QMenu::aboutToShow, this, [this] {
        Policesinstallees1->setEnabled(openedFontsShown());
        Installerpourmoi1->setEnabled(!openedFilesOf(FontLabel->text()).isEmpty());
    });
    setAcceptDrops(true);
}

void TFormprincipal::connectHandlers() {
    connectHandler(Buttonvisualiser, &QAbstractButton::clicked, this,
                   &TFormprincipal::ButtonvisualiserClick);
    connectHandler(ButtonQuitter, &QAbstractButton::clicked, this,
                   &TFormprincipal::ButtonQuitterClick);
    connectHandler(SpeedButton1, &QAbstractButton::clicked, this,
                   &TFormprincipal::SpeedButton1Click);
    connectHandler(CheckBoxgras, &QAbstractButton::clicked, this,
                   &TFormprincipal::CheckBoxgrasClick);
    connectHandler(CheckBoxitalique, &QAbstractButton::clicked, this,
                   &TFormprincipal::CheckBoxitaliqueClick);
    connectHandler(CheckBoxMajuscule, &QAbstractButton::clicked, this,
                   &TFormprincipal::CheckBoxMajusculeClick);
    connectHandler(BitBtn1, &QAbstractButton::clicked, this, &TFormprincipal::BitBtn1Click);
    connectHandler(PanelCouleur, &TPanel::doubleClicked, this,
                   &TFormprincipal::PanelCouleurDblClick);
    connectHandler(PanelCoulFond, &TPanel::doubleClicked, this,
                   &TFormprincipal::PanelCoulFondDblClick);

    MainMenu1->onMenuClick(ui->Fichier1, [this] { SpeedButton1Click(); });
    MainMenu1->setShortcut(ui->Quitter1, QKeySequence(Qt::CTRL | Qt::Key_Q));
    connectHandler(ui->Visualiser1, &QAction::triggered, this,
                   &TFormprincipal::ButtonvisualiserClick);
    connectHandler(ui->ExporterenPDF1, &QAction::triggered, this,
                   &TFormprincipal::ExporterenPDF1Click);
    connectHandler(ui->Quitter1, &QAction::triggered, this, &TFormprincipal::Quitter1Click);
    connectHandler(ui->Listerlestypo1, &QAction::triggered, this,
                   &TFormprincipal::Listerlestypo1Click);
    connectHandler(ui->Filtrerlestypo1, &QAction::triggered, this,
                   &TFormprincipal::Filtrerlestypo1Click);
    connectHandler(Ouvrirdespolices1, &QAction::triggered, this,
                   &TFormprincipal::Ouvrirdespolices1Click);
    connectHandler(Ouvrirundossierdepolices1, &QAction::triggered, this,
                   &TFormprincipal::Ouvrirundossierdepolices1Click);
    connectHandler(Policesinstallees1, &QAction::triggered, this,
                   &TFormprincipal::Policesinstallees1Click);
    connectHandler(Installerpourmoi1, &QAction::triggered, this,
                   &TFormprincipal::Installerpourmoi1Click);
    connectHandler(ui->Apropos2, &QAction::triggered, this, &TFormprincipal::Apropos2Click);
    connectHandler(ui->Vossuggestions1, &QAction::triggered, this,
                   &TFormprincipal::Vossuggestions1Click);
    connectHandler(ui->PagedacceuildOrvak1, &QAction::triggered, this,
                   &TFormprincipal::PagedacceuildOrvak1Click);
}

TFormprincipal::~TFormprincipal() = default;

TFontStyles TFormprincipal::sampleStyle() const {
    TFontStyles style;
    // The style lives in the sample box's font. The bold and italic check boxes write it through
    // setSampleStyle, and this reads it back.
    style.setFlag(fsBold, Edittext->font().bold());
    style.setFlag(fsItalic, Edittext->font().italic());
    return style;
}

void TFormprincipal::setSampleStyle(TFontStyles style) {
    QFont font = Edittext->font();
    font.setBold(style.testFlag(fsBold));
    font.setItalic(style.testFlag(fsItalic));
    Edittext->setFont(font);
}

SampleSettings TFormprincipal::sampleSettings() const {
    // Every value is taken from the controls as they are now; the last member is left
    // default-built.
    return {Edittext->text(),
            TrackBarTaille->value(),
            sampleStyle(),
            PanelCouleur->Color(),
            PanelCoulFond->Color(),
            Image1->Picture().Bitmap().image(),
            {}};
}

void TFormprincipal::setMissingCharacters(MissingCharacters missing) {
    // std::exchange stores the new mode and returns the old one, so the list repaints only when
    // the mode really changes.
    if (std::exchange(m_missingCharacters, missing) != missing)
        ListBox1->viewport()->update();
}

void TFormprincipal::FormCreate() {
    // With the selection button down, the list takes the list window's families instead of the
    // system's fonts.
    if (SpeedButtonSelection->Down()) {
        ListBox1->Items()->Assign(FormListe->ListBox1->Items()->toStringList());
        return;
    }
    // If shownFontList throws, the list is never assigned and a message is shown instead.
    try {
        ListBox1->Items()->Assign(shownFontList(Screen->Fonts));
    } catch (...) {
        ShowMessage(QStringLiteral(
            "il n'y a pas de police installer sur votre PC, attendez la prochaine version de "
            "glyphora pour selectionner un repertoire pour les police"));
    }
}

void TFormprincipal::FormActivate() {
    Edittext->setFocus();
    ProgressBar1->setProgress(0);
}

void TFormprincipal::ListBox1MeasureItem(int index, int& height) {
    TCanvas* canvas = ListBox1->Canvas();
    const int size = TrackBarTaille->value();
    canvas->Font.Name = ListBox1->Items()->Strings(index);
    canvas->Font.Size = size;
    const int textHeight = canvas->TextHeight(QStringLiteral("Wg"));
    const int pictureHeight = Image1->height();
    // The height is the taller of the text and a loaded picture, plus the size and 2 pixels. For
    // example, size 20 with text 27 high and a 40-high picture gives 40+20+2 = 62.
    if (!Image1->Picture().Bitmap().Empty() && textHeight < pictureHeight)
        height = pictureHeight + size + 2;
    else
        height = textHeight + size + 2;

    // Measuring also drives the progress bar. The value follows the row being measured, and the
    // maximum grows to the highest index seen so far.
    ProgressBar1->setProgress(index);
    if (ProgressBar1->MaxValue() < index)
        ProgressBar1->setMaxValue(index);
}

void TFormprincipal::DrawItem(int index, const QRect& rect, TOwnerDrawState) {
    TCanvas* canvas = ListBox1->Canvas();
    canvas->Brush.Color = PanelCoulFond->Color();
    // The background colour is filled first, then the picture is drawn 2 pixels inside the row,
    // then the text is drawn over both.
    canvas->FillRect(rect);
    canvas->Draw(rect.left() + 2, rect.top() + 2, Image1->Picture().Bitmap());
    // Transparent mode paints no text background, so the picture shows behind the letters; Opaque
    // is restored afterwards.
    SetBkMode(canvas->Handle(), BackgroundMode::Transparent);
    canvas->Font.Name = ListBox1->Items()->Strings(index);
    canvas->Font.Size = TrackBarTaille->value();
    canvas->Font.Style = sampleStyle();
    canvas->Font.Color = PanelCouleur->Color();
    canvas->Missing = m_missingCharacters;
    // Each row draws the text box as it is now, while the filter tests the filledSample of the
    // last fill.
    const QString text = Edittext->text();
    TextOut(canvas->Handle(), rect.left() + 1, rect.top(), text, int(text.size()));
    SetBkMode(canvas->Handle(), BackgroundMode::Opaque);
}

void TFormprincipal::ListBox1Click() {
    FontLabel->setText(ListBox1->Items()->Strings(ListBox1->ItemIndex()));
}

void TFormprincipal::ListBox1DblClick() {
    // Adds the family named in the label, which a click on the row sets.
    FormListe->ListBox1->Items()->Add(FontLabel->text());
}

void TFormprincipal::ListBox1RowMenu(int index, const QPoint& globalPosition) {
    // While no family command has been added the menu is empty, and nothing pops up.
    if (RowMenu->isEmpty())
        return;
    // popup() returns at once, so the family is kept here for whichever command is chosen later.
    m_rowMenuFamily = ListBox1->Items()->Strings(index);
    RowMenu->popup(globalPosition);
}

std::pair<QAction*, QAction*> TFormprincipal::addFamilyCommand(const QString& caption,
                                                               FamilyCommand command) {
    // The command is captured by value in each action's handler, and each run goes through
    // runGuarded.
    QAction* inRowMenu = RowMenu->addAction(caption);
    connect(inRowMenu, &QAction::triggered, this,
            [this, command] { runGuarded([&] { command(m_rowMenuFamily); }); });

    // On the first call only, N2 becomes the insertion point with a separator before it, and one
    // aboutToShow handler is added. That handler enables every marked item only while the name
    // label holds a family. Later calls just insert before N2, keeping their order.
    if (!m_familyCommandsEnd) {
        m_familyCommandsEnd = ui->N2;
        ui->Fichier1->insertSeparator(m_familyCommandsEnd);
        connect(ui->Fichier1, &QMenu::aboutToShow, this, [this] {
            const bool hasFamily = !FontLabel->text().isEmpty();
            for (QAction* item : ui->Fichier1->actions())
                if (item->property(familyCommandProperty).toBool())
                    item->setEnabled(hasFamily);
        });
    }
    auto* inFileMenu = new QAction(caption, ui->Fichier1);
    inFileMenu->setProperty(familyCommandProperty, true);
    ui->Fichier1->insertAction(m_familyCommandsEnd, inFileMenu);
    connect(inFileMenu, &QAction::triggered, this,
            [this, command] { runGuarded([&] { command(FontLabel->text()); }); });
    return {inRowMenu, inFileMenu};
}

void TFormprincipal::showCharacterMap(const QString& family) {
    // A new map is built when there is none, or when its family or style differs from what is
    // asked; otherwise the same window is shown again. Deleting a null pointer does nothing.
    if (!FormCaracteres || FormCaracteres->family() != family ||
        FormCaracteres->style() != sampleStyle()) {
        delete FormCaracteres;
        FormCaracteres = new TFormCaracteres(*this, family);
    }
    FormCaracteres->Show();
}

void TFormprincipal::ButtonvisualiserClick() {
    // The list is refilled first, so the filter and the proof see the new rows. filledSample then
    // records the text this fill drew with.
    FormCreate();
    ProgressBar1->setProgress(0);
    filledSample = Edittext->text();
    refilter();
    // A closed proof window takes them when it opens again.
    if (FormEpreuve && FormEpreuve->Visible())
        FormEpreuve->takeMainSettings();
}

void TFormprincipal::refilter() {
    if (FormFiltre)
        FormFiltre->ApplyFilter();
}

void TFormprincipal::ButtonQuitterClick() {
    Close();
}

void TFormprincipal::Quitter1Click() {
    Close();
}

void TFormprincipal::CheckBoxgrasClick() {
    // Sets bold to the box's tick and writes the style back to the sample font, then filters again
    // with it.
    setSampleStyle(sampleStyle().setFlag(fsBold, CheckBoxgras->isChecked()));
    refilter();
}

void TFormprincipal::CheckBoxitaliqueClick() {
    setSampleStyle(sampleStyle().setFlag(fsItalic, CheckBoxitalique->isChecked()));
    refilter();
}

void TFormprincipal::CheckBoxMajusculeClick() {
    // Only upper or lower case is offered, never mixed.
    Edittext->setCharCase(CheckBoxMajuscule->isChecked() ? TEditCharCase::ecUpperCase
                                                         : TEditCharCase::ecLowerCase);
}

void TFormprincipal::PanelCouleurDblClick() {
    if (ColorDialogCouleur.Execute(this))
        PanelCouleur->setColor(ColorDialogCouleur.Color());
}

void TFormprincipal::PanelCoulFondDblClick() {
    if (ColorDialogCoulFond.Execute(this))
        PanelCoulFond->setColor(ColorDialogCoulFond.Color());
}

void TFormprincipal::BitBtn1Click() {
    if (OpenPictureDialogImage.Execute(this))
        Image1->loadPicture(OpenPictureDialogImage.FileName());
}

void TFormprincipal::SpeedButton1Click() {
    // When the button is down, the window is maximised and the list is stretched to it, less 23
    // pixels a side and 128 in height. When it is up, the list returns to its designed place.
    if (SpeedButton1->Down()) {
        setMaximized(true);
        const QSize outer = outerSize();
        ListBox1->setGeometry(23, 16, outer.width() - 46, outer.height() - 128);
    } else {
        setMaximized(false);
        ListBox1->setGeometry(23, 209, 581, 251);
    }
}

void TFormprincipal::Listerlestypo1Click() {
    FormListe->Show();
}

void TFormprincipal::Filtrerlestypo1Click() {
    if (!FormFiltre)
        FormFiltre = new TFormFiltre(*this);
    FormFiltre->Open();
}

void TFormprincipal::ExporterenPDF1Click() {
    // Exports every family in the list, including rows the filter hides, with the current
    // settings.
    exportSheet(ListBox1->Items()->toStringList(), sampleSettings(), this);
}

void TFormprincipal::exportSheet(const QStringList& families, const SampleSettings& settings,
                                 QWidget* parent) {
    // A cancelled save dialog writes nothing.
    if (!SaveDialogPDF.Execute(parent))
        return;
    QProgressDialog progress(QStringLiteral("Écriture des échantillons en PDF..."),
                             QStringLiteral("Annuler"), 0, 1, parent);
    progress.setWindowTitle(QStringLiteral("Exporter en PDF"));
    progress.setMinimumWidth(exportProgressWidth);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(exportProgressDelay);
    OutputFile output(SaveDialogPDF.FileName(), OutputFile::Waiting::never);
    writeSpecimen(families, settings, output, [&](int done, int total) {
        // Once every block is drawn, the file is finished (its fonts embedded),
        // which takes a while more and cannot be stopped.
        progress.setMaximum(total + 1);
        if (done == total) {
            progress.setLabelText(QStringLiteral("Enregistrement du fichier..."));
            // Removing the button leaves the finishing stage with no way to cancel.
            progress.setCancelButton(nullptr);
        }
        progress.setValue(done);
        return !progress.wasCanceled();
    });
}

void TFormprincipal::openProof(const QStringList& families) {
    if (!FormEpreuve)
        FormEpreuve = new TFormEpreuve(*this);
    FormEpreuve->Open(families);
}

void TFormprincipal::Ouvrirdespolices1Click() {
    if (OpenDialogFonts.Execute(this))
        openFonts(OpenDialogFonts.FileNames());
}

void TFormprincipal::Ouvrirundossierdepolices1Click() {
    if (FolderDialogFonts.Execute(this))
        openFonts({FolderDialogFonts.FolderName()});
}

void TFormprincipal::openFonts(const QStringList& paths) {
    std::optional<FontFileScan> scan = readFontsShowingProgress(paths, this);
    if (!scan)
        return;
    // The problems are copied out first, because *scan is moved into showOpenedFonts.
    const QList<FontFileProblem> problems = scan->problems;
    const bool anyFace = scan->faces->nfont > 0;
    // Faces are shown only when at least one was read. The error box appears when any file failed,
    // or with a "nothing opened" heading when no face came.
    if (anyFace)
        changeShownFonts([&] { showOpenedFonts(std::move(*scan)); });
    if (!problems.isEmpty() || !anyFace)
        presentModalBox(
            {ModalBox::Kind::Error, Application->Title(),
             problemsText(anyFace ? QStringLiteral("Ces fichiers n'ont pas pu être ouverts :")
                                  : QStringLiteral("Aucune police n'a pu être ouverte."),
                          problems)});
}

void TFormprincipal::Policesinstallees1Click() {
    // Switches back only while opened fonts are shown.
    if (openedFontsShown())
        changeShownFonts(&showInstalledFonts);
}

void TFormprincipal::changeShownFonts(const std::function<void()>& show) {
    // The rows' pictures and fonts were of the faces shown until now, which the same names may
    // no longer stand for; no font may be loading while Qt reads its fonts again.
    ListBox1->forgetPreparedRows();
    // The map's face may no longer be among those shown.
    delete std::exchange(FormCaracteres, nullptr);
    // The new faces are shown, then Visualiser refills the list, filters again and refreshes the
    // proof.
    show();
    ButtonvisualiserClick();
}

void TFormprincipal::Installerpourmoi1Click() {
    const QString family = FontLabel->text();
    // A family with no opened files, such as an installed one, does nothing.
    const QStringList files = openedFilesOf(family);
    if (files.isEmpty())
        return;
    const QString folder = QDir::toNativeSeparators(userFontFolder());
    // The wording switches between one file and several.
    const QString copied = files.size() == 1
                               ? QStringLiteral("Son fichier sera copié")
                               : QStringLiteral("Ses %1 fichiers seront copiés").arg(files.size());
    if (!Confirm({QStringLiteral("Installer la famille « %1 » pour vous seul ?\n\n%2 dans le "
                                 "dossier %3.")
                      .arg(family, copied, folder),
                  QStringLiteral("Installer")}))
        return;
    const FontInstallation installed = installForUser(files);
    // When problems are reported, only the error box is shown.
    if (!installed.problems.isEmpty()) {
        presentModalBox(
            {ModalBox::Kind::Error, Application->Title(),
             problemsText(QStringLiteral("La famille « %1 » n'a pas été installée :").arg(family),
                          installed.problems)});
        return;
    }
    // When nothing was copied and there were no problems, the family was already in the folder.
    ShowMessage(installed.copied.isEmpty()
                    ? QStringLiteral("La famille « %1 » est déjà installée dans le dossier %2.")
                          .arg(family, folder)
                    : QStringLiteral("La famille « %1 » est installée dans le dossier %2. Elle "
                                     "figurera parmi les polices installées au prochain "
                                     "démarrage de Glyphora.")
                          .arg(family, folder));
}

namespace {

// The local files and folders a drop brings, or nothing when it brings anything else.
QStringList droppedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data->hasUrls())
        return paths;
    // A single non-local URL rejects the whole drop, so a mix of local files and web links opens
    // nothing.
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

void TFormprincipal::dragEnterEvent(QDragEnterEvent* event) {
    // Only drops that bring local paths are accepted, so the cursor shows a refusal for anything
    // else.
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormprincipal::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over: the source waits for its answer meanwhile.
    QMetaObject::invokeMethod(
        this, [this, paths] { runGuarded([&] { openFonts(paths); }); }, Qt::QueuedConnection);
}

void TFormprincipal::Apropos2Click() {
    // The dialog border is set before each modal showing.
    FormLogo->setBorderStyle(TForm::BorderStyle::Dialog);
    FormLogo->ShowModal();
}

void TFormprincipal::Vossuggestions1Click() {
    // Opens the user's mail program through a mailto: link.
    ShellExecute(this, QStringLiteral("open"), QStringLiteral("mailto:") + Maker::mailAddress);
}

void TFormprincipal::PagedacceuildOrvak1Click() {
    ShellExecute(this, QString(), Maker::homePage);
}
