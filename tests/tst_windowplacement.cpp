#include "WindowPlacement.h"

#include <QTest>

namespace {

using Goal = WindowPlacement::Goal;

// What the window manager does next: report the window with the frame it reads now, having moved
// it first if it says where to (the user dragging it, or the window manager's own placing).
struct Report {
    QMargins frame;
    std::optional<QPoint> movedTo = {};
};
using Reports = QList<Report>;

const QRect screen(0, 0, 1280, 1024);
// What Qt reads of the frame: openbox's frame of a titled window; nothing (no window manager, a
// frameless window, or no frame yet); a frame being built, before it has its size.
const QMargins titled(1, 22, 1, 1);
const QMargins frameless;
const QMargins building(-327, -228, 0, 0);

struct Outcome {
    QRect geometry;
    bool placing;
};

// Shows a window at geometry and plays the reports. The window manager keeps a window where the
// program puts it and reports it there, unless it refuses every move.
Outcome play(const Goal& goal, const QRect& shownAt, const Reports& reports,
             bool refusesMoves = false) {
    WindowPlacement placement;
    QRect geometry = placement.begin(goal, shownAt, frameless);
    for (const Report& report : reports) {
        if (report.movedTo)
            geometry.moveTopLeft(*report.movedTo);
        std::optional<QRect> place = placement.reported(geometry, report.frame);
        // A window put elsewhere is reported there; one left where it is, not.
        for (int echoes = 0; place && *place != geometry && !refusesMoves && echoes < 10;
             ++echoes) {
            geometry = *place;
            place = placement.reported(geometry, report.frame);
        }
    }
    return {geometry, placement.placing()};
}

} // namespace

Q_DECLARE_METATYPE(Goal)
Q_DECLARE_METATYPE(Reports)

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void frameReadings_data() {
        QTest::addColumn<QMargins>("reading");
        QTest::addColumn<bool>("known");
        QTest::newRow("a titled frame") << titled << true;
        QTest::newRow("a border without title") << QMargins(0, 0, 0, 4) << true;
        QTest::newRow("none") << frameless << false;
        QTest::newRow("negative, while being built") << building << false;
        QTest::newRow("one negative side") << QMargins(1, 22, -1, 1) << false;
        QTest::newRow("as wide as the window") << QMargins(300, 22, 300, 1) << false;
        QTest::newRow("as tall as the window") << QMargins(1, 200, 1, 200) << false;
    }
    void frameReadings() {
        QFETCH(QMargins, reading);
        QFETCH(bool, known);
        const std::optional<QMargins> frame = WindowPlacement::knownFrame(reading, {600, 400});
        QCOMPARE(frame.has_value(), known);
        if (known)
            QCOMPARE(*frame, reading);
    }

    // The main window (625 x 568 with its menu bar) shown centred, and the collection window
    // shown at its laid-out place.
    void placedOnceTheFrameIsKnown_data() {
        QTest::addColumn<Goal>("goal");
        QTest::addColumn<Reports>("reports");
        QTest::addColumn<QRect>("placed");
        QTest::addColumn<bool>("placing");
        const Goal centred{.centredOn = screen};
        const Goal designed{.frameTopLeft = QPoint(286, 211)};
        const QRect centredWithoutFrame(327, 228, 625, 568);
        const QRect centredInFrame(327, 238, 625, 568);
        QTest::newRow("no window manager: centred as it is, placing goes on")
            << centred << Reports{{frameless}, {frameless}} << centredWithoutFrame << true;
        QTest::newRow("framed: centred with its frame")
            << centred << Reports{{titled}} << centredInFrame << false;
        QTest::newRow("negative, then no frame, then the frame")
            << centred << Reports{{building}, {frameless}, {titled}} << centredInFrame << false;
        QTest::newRow("a frame as wide as the window, then the frame")
            << centred << Reports{{QMargins(400, 22, 400, 1)}, {titled}} << centredInFrame << false;
        QTest::newRow("the frame late, after several reports without one")
            << centred << Reports{{frameless}, {frameless}, {frameless}, {frameless}, {titled}}
            << centredInFrame << false;
        QTest::newRow("moved by the user once placed: stays there")
            << centred << Reports{{titled}, {titled, QPoint(40, 50)}, {titled}}
            << QRect(40, 50, 625, 568) << false;
        QTest::newRow("moved without a window manager: stays there")
            << centred << Reports{{frameless}, {frameless, QPoint(40, 50)}, {frameless}}
            << QRect(40, 50, 625, 568) << true;
        QTest::newRow("put elsewhere by the window manager while framing it: put back")
            << centred << Reports{{titled, QPoint(0, 0)}, {titled}} << centredInFrame << false;
        QTest::newRow("laid-out place, no window manager")
            << designed << Reports{{frameless}} << QRect(286, 211, 625, 568) << true;
        QTest::newRow("laid-out place, framed late")
            << designed << Reports{{building}, {frameless}, {titled}} << QRect(287, 233, 625, 568)
            << false;
        QTest::newRow("no place asked: stays where shown")
            << Goal{} << Reports{{titled}} << QRect(10, 20, 625, 568) << false;
    }
    void placedOnceTheFrameIsKnown() {
        QFETCH(Goal, goal);
        QFETCH(Reports, reports);
        QFETCH(QRect, placed);
        QFETCH(bool, placing);
        const Outcome outcome = play(goal, QRect(10, 20, 625, 568), reports);
        QCOMPARE(outcome.geometry, placed);
        QCOMPARE(outcome.placing, placing);
    }

    // The About box keeps its outer size of 397 x 289 when it gets the dialog frame: centred the
    // first time, where it was left the next.
    void outerSizeKept_data() {
        QTest::addColumn<Goal>("goal");
        QTest::addColumn<Reports>("reports");
        QTest::addColumn<QRect>("placed");
        const QSize outer(397, 289);
        const Goal centred{.centredOn = screen, .outerSize = outer};
        const Goal left{.frameTopLeft = QPoint(30, 40), .outerSize = outer};
        QTest::newRow("centred, no window manager")
            << centred << Reports{{frameless}} << QRect(441, 367, 397, 289);
        QTest::newRow("centred, framed after a frame being built")
            << centred << Reports{{building}, {titled}} << QRect(442, 389, 395, 266);
        QTest::newRow("where it was left, no window manager")
            << left << Reports{{frameless}} << QRect(30, 40, 397, 289);
        QTest::newRow("where it was left, framed late")
            << left << Reports{{frameless}, {frameless}, {titled}} << QRect(31, 62, 395, 266);
    }
    void outerSizeKept() {
        QFETCH(Goal, goal);
        QFETCH(Reports, reports);
        QFETCH(QRect, placed);
        QCOMPARE(play(goal, QRect(0, 0, 397, 289), reports).geometry, placed);
    }

    void givenUpOnAWindowManagerThatRefusesEveryMove() {
        const Reports reports(20, Report{titled});
        const Outcome outcome =
            play(Goal{.centredOn = screen}, QRect(10, 20, 625, 568), reports, true);
        QVERIFY(!outcome.placing);
        QCOMPARE(outcome.geometry, QRect(327, 228, 625, 568));
    }
};

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
