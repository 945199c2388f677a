#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QPointer>

// The second click of a quick double-click on a button belongs to that button, also when the
// first click moved the button away (by maximising its window) or brought another control or
// window under the pointer. Qt hands such a press to whatever now lies under the pointer, and
// makes it a double-click there; this routes it back: the button is clicked again, or, when it can
// no longer take input (hidden, disabled, behind a modal window, or gone with the message box
// that its click closed), the click is dropped.
class SecondClickRouting : public QObject {
    Q_OBJECT
public:
    // Watches the whole application's mouse input while it lives.
    explicit SecondClickRouting(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isSecondClick(const QWidget* receiver, const class QMouseEvent& press) const;
    bool buttonTakesInput() const;

    bool m_buttonClicked = false;       // a button has been clicked (it may be gone since)
    QPointer<QAbstractButton> m_button; // the button last clicked
    QPoint m_releasedAt;                // where, on the screen
    quint64 m_releasedAtTime = 0;       // and when (the input's timestamp)
    bool m_routing = false;             // a routed press is down: its release is ours too
    bool m_clickOnRelease = false;
};
