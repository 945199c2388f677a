#pragma once

#include "Application.h"
#include "FaceDetails.h"
#include "Fonts.h"

#include <QMap>
#include <QPointer>

class QLabel;

// Whether an address read from a font file is one the details window opens in the browser: an
// http or https address with a host. Any other (javascript:, file:, mailto:...) is only shown.
bool isOpenableAddress(const QString& address);

// The details window: what the face a family's row is drawn with tells of itself, every text
// selectable, the licence address a link when the browser may open it, the family's other faces
// listed. One window, filled again for each family asked.
class TFormDetails : public TForm {
    Q_OBJECT
public:
    explicit TFormDetails(QWidget* parent = nullptr);
    ~TFormDetails() override;

    // Fills the window with these details and shows it.
    void ShowDetails(const FaceDetails& details);
    // Puts every detail on the clipboard, one "Clé : valeur" a line, as glyphora --info prints.
    void ButtonCopierClick();
    // The label showing the value of a field of detailFields(), by its key ("Version"), and those
    // of "Instances nommées" and "Autres styles".
    QLabel* valueLabel(const QString& key) const;

private:
    void addField(const QString& key);
    void LabelAdresseLinkActivated(const QString& address);

    QMap<QString, QLabel*> m_values;
    FaceDetails m_details;
};

// The one details window, made the first time it is asked for; it goes with the window it was
// made beside.
extern QPointer<TFormDetails> FormDetails;

// Shows the details of the face that the font list's entry is drawn with in `style`, the window
// made beside `owner` the first time: for the main list's rows and the proof window.
void showFamilyDetails(QWidget* owner, const QString& family, TFontStyles style);
