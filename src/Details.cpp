/*
 * Builds the details window of a font face: one selectable plain-text label for each field of
 * detailFields(), plus labels for named instances and other faces, all kept in m_values by key and
 * laid out in a scrolling form. ShowDetails() refills those labels and keeps the details for the
 * Copier button. Only the licence address label may become a link, and it is opened through
 * ShellExecute after isOpenableAddress() approves it once more. showFamilyDetails() creates the
 * single window on first use and reads the face of a family's row, falling back to details that
 * hold only the family name.
 */
#include "Details.h"

#include "FontCatalogue.h"
#include "Shell.h"
#include "WindowFonts.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

QPointer<TFormDetails> FormDetails;

namespace {

// Keys of the two extra labels, also shown as their captions. The constructor and ShowDetails look
// the address label up by addressKey, so detailFields() must yield a field with that key.
const QString instancesKey = QStringLiteral("Instances nommées");
const QString otherFacesKey = QStringLiteral("Autres styles");
const QString addressKey = QStringLiteral("Adresse de la licence");

// Wide enough for a copyright line to wrap into a few lines, not into a column.
constexpr int valueWidth = 420;
// Opening height of the window; the form scrolls within it.
constexpr int visibleHeight = 520;

} // namespace

bool isOpenableAddress(const QString& address) {
    // StrictMode makes an address with invalid characters invalid rather than corrected. The host
    // check refuses forms such as "http:foo", which parse with a scheme but no host.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
           !url.host().isEmpty();
}

TFormDetails::TFormDetails(QWidget* parent) : TForm(parent) {
    setFont(secondaryWindowFont());
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Détails"));

    auto* fields = new QWidget;
    auto* form = new QFormLayout(fields);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    setCentralWidget(new QWidget);
    // A label is made for every key that detailFields() gives for empty details. ShowDetails
    // indexes these labels by the keys it gets for real details, so both calls must yield the same
    // keys.
    for (const DetailField& field : detailFields(FaceDetails()))
        addField(field.key);
    addField(instancesKey);
    addField(otherFacesKey);
    for (const DetailField& field : detailFields(FaceDetails())) {
        auto* key = new QLabel(field.key + QStringLiteral(" :"));
        key->setBuddy(m_values[field.key]);
        form->addRow(key, m_values[field.key]);
    }
    form->addRow(new QLabel(instancesKey + QStringLiteral(" :")), m_values[instancesKey]);
    form->addRow(new QLabel(otherFacesKey + QStringLiteral(" :")), m_values[otherFacesKey]);

    auto* scroll = new QScrollArea;
    scroll->setWidget(fields);
    scroll->setWidgetResizable(true);
    scroll->setAccessibleName(QStringLiteral("Détails de la police"));
    auto* copy = new QPushButton(QStringLiteral("&Copier"));
    copy->setObjectName(QStringLiteral("ButtonCopier"));
    connectHandler(copy, &QPushButton::clicked, this, &TFormDetails::ButtonCopierClick);
    auto* close = new QPushButton(QStringLiteral("Fermer"));
    connect(close, &QPushButton::clicked, this, [this] { Close(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(centralWidget());
    column->addWidget(scroll, 1);
    column->addLayout(buttons);
    resize(valueWidth + fields->sizeHint().width(), visibleHeight);

    // Connected once here. Links only fire while ShowDetails has made this label rich text with
    // browser interaction.
    connect(m_values[addressKey], &QLabel::linkActivated, this, [this](const QString& address) {
        runGuarded([&] { LabelAdresseLinkActivated(address); });
    });
}

TFormDetails::~TFormDetails() = default;

void TFormDetails::addField(const QString& key) {
    auto* value = new QLabel;
    // Plain text, so a font's strings are never read as markup; only the address label is switched
    // to rich text, in ShowDetails.
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    value->setMinimumWidth(valueWidth);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    value->setAccessibleDescription(key);
    m_values.insert(key, value);
}

QLabel* TFormDetails::valueLabel(const QString& key) const {
    return m_values.value(key);
}

void TFormDetails::ShowDetails(const FaceDetails& details) {
    // Kept for ButtonCopierClick, which copies these details rather than the labels' text.
    m_details = details;
    setWindowTitle(QStringLiteral("Détails de %1").arg(details.family));
    for (const DetailField& field : detailFields(details))
        m_values[field.key]->setText(field.value);
    m_values[instancesKey]->setText(details.instances.join(u'\n'));
    m_values[otherFacesKey]->setText(details.otherFaces.join(u'\n'));

    // Outside input: only a web address becomes a link, and its text is escaped.
    QLabel* address = m_values[addressKey];
    const bool openable = isOpenableAddress(details.licenceAddress);
    // Format, interaction and text are set together on every call, so a plain address does not
    // keep the link interaction of an earlier family's address.
    address->setTextFormat(openable ? Qt::RichText : Qt::PlainText);
    address->setTextInteractionFlags(openable ? Qt::TextBrowserInteraction
                                              : Qt::TextSelectableByMouse |
                                                    Qt::TextSelectableByKeyboard);
    // The href gets the trimmed address, which is the text isOpenableAddress checked; the shown
    // text keeps the address as given. Both are escaped, so a quote or a < in the font's string
    // cannot end the tag.
    address->setText(openable ? QStringLiteral("<a href=\"%1\">%2</a>")
                                    .arg(details.licenceAddress.trimmed().toHtmlEscaped(),
                                         details.licenceAddress.toHtmlEscaped())
                              : details.licenceAddress);
    Show();
}

void TFormDetails::ButtonCopierClick() {
    QGuiApplication::clipboard()->setText(detailLines(m_details));
}

void TFormDetails::LabelAdresseLinkActivated(const QString& address) {
    // Checked again: the link's target is the text the window was given, nothing else.
    if (isOpenableAddress(address))
        ShellExecute(this, QStringLiteral("open"), address);
}

void showFamilyDetails(QWidget* owner, const QString& family, TFontStyles style) {
    // FormDetails is a QPointer, so it becomes null once the window is destroyed with its owner,
    // and a new window is then made here.
    if (!FormDetails)
        FormDetails = new TFormDetails(owner);
    // When the row has no face, the window still opens, titled with the family and with every
    // field empty.
    const std::optional<FontFaceFile> face = rowFace(family, style);
    FaceDetails details;
    details.family = family;
    FormDetails->ShowDetails(face ? readFaceDetails(*face, family) : details);
}
