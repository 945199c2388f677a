#pragma once

#include <QList>
#include <QObject>

class QWidget;

// Keeps a parent's aligned children docked to its edges whenever the parent is resized: controls
// aligned to the top or bottom take the parent's full width, those aligned to the left its
// remaining height, and the client-aligned one fills what is left. Qt's layouts would also
// resize every other control, which keep their laid-out pixel places here.
class TAlignment : public QObject {
    Q_OBJECT
public:
    enum class Edge { Top, Bottom, Left, Client };

    explicit TAlignment(QWidget* parent);

    // Controls on the same edge are docked in the order added, outermost first.
    void dock(QWidget* control, Edge edge);
    void realign();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Docked {
        QWidget* control;
        Edge edge;
    };
    QWidget* m_parent;
    QList<Docked> m_docked;
};
