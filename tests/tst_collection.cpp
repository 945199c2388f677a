#include "AppFixture.h"
#include "Screen.h"
#include "SpeedButton.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

namespace {

QStringList entries() {
    return FormListe->ListBox1->Items()->toStringList();
}

void addEntries(const QStringList& names) {
    for (const QString& name : names)
        FormListe->ListBox1->Items()->Add(name);
}

QPoint rowCentre(TListBox& list, int row) {
    return list.visualRect(list.model()->index(row, 0)).center();
}

// The pointer pressed on a row of a list, moved and released at a point of the screen.
void dragRow(TListBox& source, int row, const QPoint& releaseAtGlobal) {
    QWidget* viewport = source.viewport();
    const QPoint pressAt = rowCentre(source, row);
    QTest::mousePress(viewport, Qt::LeftButton, {}, pressAt);
    const auto send = [&](QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, viewport->mapFromGlobal(global), global, Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseMove, viewport->mapToGlobal(pressAt) + QPoint(0, 6), Qt::LeftButton);
    send(QEvent::MouseMove, releaseAtGlobal, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, releaseAtGlobal, Qt::NoButton);
}

QPoint globalCentreOf(QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

// Both windows on screen, side by side, so that the pointer can travel from one to the other.
bool showBothWindows() {
    Formprincipal->move(300, 0);
    FormListe->move(0, 0);
    Formprincipal->show();
    FormListe->show();
    return QTest::qWaitForWindowExposed(Formprincipal) && QTest::qWaitForWindowExposed(FormListe);
}

} // namespace

class TestCollection : public QObject {
    Q_OBJECT
private slots:
    void window() {
        AppFixture app;
        QVERIFY(!FormListe->isVisible());
        QCOMPARE(FormListe->windowTitle(),
                 QStringLiteral("Drevik's Program - Orvak - Glyphora..."));
        QCOMPARE(FormListe->pos(), QPoint(286, 211));
        QCOMPARE(FormListe->centralWidget()->size(), QSize(274, 244));
        QVERIFY(FormListe->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!FormListe->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(FormListe->ListBox1->geometry(), QRect(10, 37, 256, 165));
        QCOMPARE(FormListe->Button1->text(), QStringLiteral("Fermer"));
        QVERIFY(FormListe->SpeedButtonCacher->Down());
        QCOMPARE(FormListe->SpeedButtonCacher->text(), QStringLiteral("Cacher Glyphora"));
        const auto* remove = FormListe->findChild<TSpeedButton*>(QStringLiteral("SpeedButton1"));
        const auto* removeAll = FormListe->findChild<TSpeedButton*>(QStringLiteral("SpeedButton2"));
        QCOMPARE(remove->toolTip(), QStringLiteral("Supprimer"));
        QCOMPARE(removeAll->toolTip(), QStringLiteral("Tout supprimer"));
        QVERIFY(!remove->icon().isNull());
        QVERIFY(!removeAll->icon().isNull());
        FormListe->ListBox1->Items()->Add(QStringLiteral("DejaVu Sans"));
        QCOMPARE(FormListe->ListBox1->Items()->rowHeight(0), 13);
        // The rows are drawn in the window's font, which fits them.
        const QFont rows = FormListe->ListBox1->listFont().toQFont();
        QCOMPARE(rows.family(), FormListe->font().family());
        QCOMPARE(rows.pointSize(), 8);
        QCOMPARE(FormListe->font().pointSize(), 8);
    }

    void listerLesTypoShowsTheSameWindow() {
        AppFixture app;
        addEntries({"A", "B"});
        FormListe->SpeedButtonCacher->setDown(false);
        Formprincipal->Listerlestypo1Click();
        QVERIFY(QTest::qWaitForWindowExposed(FormListe));
        FormListe->move(40, 50);
        FormListe->Close();
        QVERIFY(!FormListe->isVisible());
        Formprincipal->Listerlestypo1Click();
        QCOMPARE(entries(), QStringList({"A", "B"}));
        QCOMPARE(FormListe->pos(), QPoint(40, 50));
    }

    void deleteSelected() {
        AppFixture app;
        addEntries({"A", "B", "C"});
        FormListe->SpeedButton1Click(); // nothing selected: nothing happens
        QCOMPARE(entries(), QStringList({"A", "B", "C"}));
        FormListe->ListBox1->setItemIndex(1);
        FormListe->SpeedButton1Click();
        QCOMPARE(entries(), QStringList({"A", "C"}));
        QCOMPARE(FormListe->ListBox1->ItemIndex(), -1);
        FormListe->SpeedButton1Click();
        QCOMPARE(entries(), QStringList({"A", "C"}));
        QVERIFY(app.boxes.isEmpty());
    }

    void deleteAll() {
        AppFixture app;
        FormListe->SpeedButton2Click();
        QVERIFY(entries().isEmpty());
        addEntries({"A", "B"});
        FormListe->findChild<QAction*>(QStringLiteral("Supprimertoutesleslignes1"))->trigger();
        QVERIFY(entries().isEmpty());
    }

    void toggleAndFermer_data() {
        QTest::addColumn<QString>("actions"); // t: toggle clicked, f: "Fermer", c: close box
        QTest::addColumn<bool>("mainVisible");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("caption");
        QTest::newRow("toggle hides the main window") << "t" << false << false << "Voir Glyphora";
        QTest::newRow("toggle twice shows it again") << "tt" << true << true << "Cacher Glyphora";
        QTest::newRow("Fermer with the main window shown")
            << "f" << true << true << "Cacher Glyphora";
        QTest::newRow("Fermer with the main window hidden")
            << "tf" << true << true << "Cacher Glyphora";
        QTest::newRow("close box with the main window hidden")
            << "tc" << true << true << "Cacher Glyphora";
    }
    void toggleAndFermer() {
        QFETCH(QString, actions);
        AppFixture app;
        QVERIFY(app.showMainWindow());
        Formprincipal->Listerlestypo1Click();
        for (QChar action : actions) {
            if (action == QLatin1Char('t'))
                QTest::mouseClick(FormListe->SpeedButtonCacher, Qt::LeftButton);
            else if (action == QLatin1Char('f'))
                QTest::mouseClick(FormListe->Button1, Qt::LeftButton);
            else
                FormListe->close();
        }
        QTEST(Formprincipal->isVisible(), "mainVisible");
        QTEST(FormListe->SpeedButtonCacher->Down(), "down");
        QTEST(FormListe->SpeedButtonCacher->text(), "caption");
        QCOMPARE(FormListe->isVisible(), actions.back() == QLatin1Char('t'));
    }

    void quitterItemClosesLikeFermer() {
        AppFixture app;
        QVERIFY(app.showMainWindow());
        Formprincipal->Listerlestypo1Click();
        QTest::mouseClick(FormListe->SpeedButtonCacher, Qt::LeftButton);
        FormListe->findChild<QAction*>(QStringLiteral("Fermer1"))->trigger();
        QVERIFY(Formprincipal->isVisible());
        QVERIFY(!FormListe->isVisible());
        QVERIFY(FormListe->SpeedButtonCacher->Down());
    }

    void focusStartsOnFermerAndEnterCloses() {
        AppFixture app;
        Formprincipal->Listerlestypo1Click();
        QVERIFY(QTest::qWaitForWindowActive(FormListe));
        QCOMPARE(QApplication::focusWidget(), FormListe->Button1);
        QTest::keyClick(FormListe->Button1, Qt::Key_Return);
        QVERIFY(!FormListe->isVisible());

        // The window keeps the control that had the focus last; Enter on the list does nothing.
        Formprincipal->Listerlestypo1Click();
        FormListe->ListBox1->setFocus();
        FormListe->Close();
        Formprincipal->Listerlestypo1Click();
        QVERIFY(QTest::qWaitForWindowActive(FormListe));
        QCOMPARE(QApplication::focusWidget(), FormListe->ListBox1);
        QTest::keyClick(FormListe->ListBox1, Qt::Key_Return);
        QVERIFY(FormListe->isVisible());
        QTest::keyClick(FormListe->ListBox1, Qt::Key_Escape);
        QVERIFY(FormListe->isVisible());
    }

    void dropFromMainListAddsItsFamily() {
        AppFixture app;
        QVERIFY(showBothWindows());
        addEntries({"A", "B", "C"});
        TListBox& main = *Formprincipal->ListBox1;
        dragRow(main, 2, globalCentreOf(FormListe->ListBox1->viewport()));
        QCOMPARE(entries(), QStringList({"A", "B", "C", Screen->Fonts.at(2)}));
        QCOMPARE(FormListe->ListBox1->ItemIndex(), -1);
        QVERIFY(!main.dragging());
        QVERIFY(!QApplication::overrideCursor());
    }

    void dropElsewhereAddsNothing() {
        AppFixture app;
        QVERIFY(showBothWindows());
        TListBox& main = *Formprincipal->ListBox1;
        dragRow(main, 1, globalCentreOf(Formprincipal->Edittext));
        dragRow(main, 1, globalCentreOf(&main));
        QVERIFY(entries().isEmpty());
        QCOMPARE(Formprincipal->FontLabel->text(), Screen->Fonts.at(1));
    }

    void dropFromCollectionItselfAddsTheLabel_data() {
        QTest::addColumn<QString>("label");
        QTest::newRow("a family shown below the main list") << "Liberation Mono";
        QTest::newRow("nothing clicked yet") << "";
    }
    void dropFromCollectionItselfAddsTheLabel() {
        QFETCH(QString, label);
        AppFixture app;
        QVERIFY(showBothWindows());
        Formprincipal->FontLabel->setText(label);
        addEntries({"A", "B"});
        TListBox& collection = *FormListe->ListBox1;
        dragRow(collection, 0, globalCentreOf(collection.viewport()));
        QCOMPARE(entries(), QStringList({"A", "B", label}));
    }

    void shortPressIsJustAClick() {
        AppFixture app;
        QVERIFY(showBothWindows());
        TListBox& main = *Formprincipal->ListBox1;
        QWidget* viewport = main.viewport();
        const QPoint at = rowCentre(main, 3);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QMouseEvent move(QEvent::MouseMove, at + QPoint(4, 4),
                         viewport->mapToGlobal(at + QPoint(4, 4)), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QVERIFY(!main.dragging());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at + QPoint(4, 4));
        QCOMPARE(Formprincipal->FontLabel->text(), Screen->Fonts.at(3));
        QVERIFY(entries().isEmpty());
    }

    void fullListReportsAndKeepsEntries() {
        AppFixture app;
        addEntries({"A", "B"});
        FormListe->ListBox1->Items()->setCapacity(2);
        QVERIFY(app.showMainWindow());
        TListBox& main = *Formprincipal->ListBox1;
        QTest::mouseDClick(main.viewport(), Qt::LeftButton, {}, rowCentre(main, 0));
        QCOMPARE(entries(), QStringList({"A", "B"}));
        QCOMPARE(app.boxes.size(), 1);
        QCOMPARE(app.boxes.first().kind, ModalBox::Kind::Error);
        QCOMPARE(app.boxes.first().title, QStringLiteral("Glyphora"));
        QCOMPARE(app.boxes.first().text, QStringLiteral("Ne peut insérer une ligne."));
    }
};

QTEST_MAIN(TestCollection)
#include "tst_collection.moc"
