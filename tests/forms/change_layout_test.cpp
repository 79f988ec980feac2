// SPDX-License-Identifier: GPL-3.0-or-later
// The league editor: where its controls stand, its bars, menus and dialogs.
#include "change_fixture.h"

// Checks the fixed side of the league editor: where controls stand, what they show, the focus
// order, status bar panels, menus and the settings of its two file dialogs. The tests find
// controls by object name through helpers inherited from ChangeFixture and compare them with
// literal values. Where a test has a _data slot, that slot fills a table and the slot of the same
// name runs once for each of its rows. The column names and types given to addColumn must
// therefore match the QFETCH lines.
class ChangeLayoutTest : public ChangeFixture {
    Q_OBJECT

private slots:
    // --- layout ---------------------------------------------------------

    void windowIsFixedAndPlaced()
    {
        QCOMPARE(form_->windowTitle(), QString("Create/Change League file"));
        QCOMPARE(form_->pos(), QPoint(200, 109));
        auto* client = child<QWidget>(QStringLiteral("client"));
        auto* menu = child<QMenuBar>(QStringLiteral("MainMenu1"));
        QCOMPARE(client->size(), QSize(379, 364));
        // The client area starts below the menu bar and fills the rest.
        QCOMPARE(client->mapTo(form_.get(), QPoint(0, 0)), QPoint(0, menu->height()));
        QVERIFY(menu->height() > 0);
        // The form is the client area plus the menu bar, whose height depends on style and font: a
        // bar of 20 pixels gives a form 384 high. Equal minimum and maximum sizes are what stop
        // the user from resizing it.
        QCOMPARE(form_->size(), QSize(379, 364 + menu->height()));
        QCOMPARE(form_->minimumSize(), form_->size());
        QCOMPARE(form_->maximumSize(), form_->size());
        QVERIFY(form_->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
        QVERIFY(!(form_->windowFlags() & Qt::WindowContextHelpButtonHint));
        // pixelSize() gives -1 for a font set in points, so this also holds the form to a font
        // size that does not follow the screen's resolution.
        QCOMPARE(form_->font().pixelSize(), 11);
    }

    void controlsStandAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        // Rectangles are relative to the client widget, so the height of the menu bar does not
        // shift them. The status bar, for example, ends at 345 + 19 = 364, the bottom edge of the
        // client area.
        QTest::newRow("Bevel1") << "Bevel1" << QRect(24, 40, 105, 169) << "";
        QTest::newRow("Nieuwlist") << "Nieuwlist" << QRect(144, 40, 150, 280) << "";
        QTest::newRow("Edit1") << "Edit1" << QRect(144, 8, 150, 21) << "";
        QTest::newRow("Add") << "Add" << QRect(352, 8, 25, 25) << "+";
        QTest::newRow("Save") << "Save" << QRect(40, 56, 75, 25) << "Save";
        QTest::newRow("Open") << "Open" << QRect(40, 84, 75, 25) << "Open";
        QTest::newRow("Empty") << "Empty" << QRect(40, 140, 75, 25) << "Delete All";
        QTest::newRow("StatusBar1") << "StatusBar1" << QRect(0, 345, 379, 19) << "";
        QTest::newRow("BitBtn1") << "BitBtn1" << QRect(40, 168, 75, 25) << "&Close";
    }
    void controlsStandAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        auto* widget = child<QWidget>(name);
        QCOMPARE(widget->parentWidget()->objectName(), QString("client"));
        QCOMPARE(widget->geometry(), geometry);
        // A widget of none of the three kinds below, such as the list, leaves this empty, which is
        // what its row expects. Button texts are compared with the ampersand that marks the
        // shortcut letter.
        QString shown;
        if (auto* l = qobject_cast<QLabel*>(widget))
            shown = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(widget))
            shown = b->text();
        else if (auto* e = qobject_cast<QLineEdit*>(widget))
            shown = e->text();
        QCOMPARE(shown, text);
    }

    // Labels stand at their places and show their whole text without
    // running into the control to their right.
    void labelsFitTheirText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("width");  // as laid out; the text may need more
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("neighbour");
        QTest::newRow("Label1") << "Label1" << QPoint(0, 328) << 56 << "Current file :"
                                << "Label2";
        QTest::newRow("Label2") << "Label2" << QPoint(64, 328) << 0 << "<void>"
                                << "";
        QTest::newRow("Label3") << "Label3" << QPoint(64, 10) << 73 << "Fill in the team :"
                                << "Edit1";
        QTest::newRow("Label4") << "Label4" << QPoint(296, 10) << 52 << "and press :"
                                << "Add";
    }
    void labelsFitTheirText()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, pos);
        QFETCH(int, width);
        QFETCH(QString, text);
        QFETCH(QString, neighbour);
        auto* label = child<QLabel>(name);
        QCOMPARE(label->parentWidget()->objectName(), QString("client"));
        QCOMPARE(label->pos(), pos);
        QCOMPARE(label->height(), 13);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // The width has two lower bounds, the layout and the font in use, and the neighbour sets
        // the upper one. Label1 starts at 0 and Label2 at 64, so Label1 may be 56 to 64 pixels
        // wide.
        QVERIFY(label->width() >= width);
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
        if (!neighbour.isEmpty())
            QVERIFY(label->x() + label->width() <= child<QWidget>(neighbour)->x());
    }

    void bevelLiesBelowTheButtons()
    {
        auto* client = child<QWidget>(QStringLiteral("client"));
        const QObjectList order = client->children();
        // Gives a control's position among the client's children. That position follows the order
        // of creation, and raise() and lower() change it as well, so either can put the bevel over
        // the buttons.
        const auto at = [&](const char* name) { return order.indexOf(child<QObject>(QString::fromLatin1(name))); };
        // Later siblings are drawn on top.
        for (const char* over : {"Save", "Open", "Empty", "BitBtn1"})
            QVERIFY2(at("Bevel1") < at(over), over);
        QCOMPARE(child<QFrame>(QStringLiteral("Bevel1"))->frameShadow(), QFrame::Raised);
    }

    void focusMovesInTheGivenOrder()
    {
        QCOMPARE(form_->focusWidget(), list());
        QStringList order;
        // The focus chain is a ring, so the walk starts at the list and stops on coming back to
        // it. It also passes widgets that Tab skips, such as labels and containers, and the
        // condition leaves those out. isVisibleTo() asks whether a widget would show along with
        // the form, so the form itself need not be on screen.
        QWidget* w = list();
        do {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(form_.get()) && w->isEnabled())
                order << w->objectName();
            w = w->nextInFocusChain();
        } while (w != list());
        QCOMPARE(order, (QStringList{"Nieuwlist", "Edit1", "Add", "Save", "Open", "Empty", "BitBtn1"}));
    }

    void statusBarPanels_data()
    {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QFrame::Shadow>("bevel");
        QTest::addColumn<QString>("text");
        QTest::newRow("credit") << 0 << QFrame::Sunken << "Veldor Team Picker";
        QTest::newRow("web address") << 1 << QFrame::Sunken << "www.example.org/teampicker";
        QTest::newRow("version, the rest") << 2 << QFrame::Raised << "Veldor Team Picker v2.12";
    }
    void statusBarPanels()
    {
        QFETCH(int, panel);
        QFETCH(QFrame::Shadow, bevel);
        QFETCH(QString, text);
        auto* bar = child<toolkit::StatusBar>(QStringLiteral("StatusBar1"));
        QCOMPARE(bar->panelCount(), 3);
        QLabel* p = bar->panel(panel);
        // Where the panels stand: tests/toolkit/statusbar_test.cpp.
        QCOMPARE(p->frameShadow(), bevel);
        QCOMPARE(p->text(), text);
        // A blank column between the text and the bevel on either side.
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // Columns count from the panel's left edge, frame included. With a frame of 1 and a width
        // of 100 the inside is columns 1 to 98, and the text has to stay within 2 to 97.
        const InkSpan ink = inkColumns(p, p->frameWidth());
        QVERIFY(ink.first > p->frameWidth());
        QVERIFY2(ink.last < p->width() - 1 - p->frameWidth(),
                 qPrintable(QString("ink up to column %1 of %2").arg(ink.last).arg(p->width())));
    }

    void menuBar_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("League1") << "League1"
                                 << "&League" << QStringList{"&Open", "&Save"} << QStringList{"Open1", "Save1"};
        QTest::newRow("Team1") << "Team1"
                               << "&Team" << QStringList{"&Add", "&Delete all"} << QStringList{"Add1", "Deleteall1"};
    }
    void menuBar()
    {
        QFETCH(QString, menu);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        QFETCH(QStringList, names);
        auto* bar = child<QMenuBar>(QStringLiteral("MainMenu1"));
        // Titles are collected and compared as one list, so an extra, missing or reordered menu
        // fails as well. The entries of each menu are checked the same way further down.
        QStringList titles;
        for (QAction* a : bar->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"&League", "&Team"}));
        auto* m = child<QMenu>(menu);
        QCOMPARE(m->title(), title);
        QStringList texts, objectNames;
        for (QAction* a : m->actions()) {
            texts << a->text();
            objectNames << a->objectName();
        }
        QCOMPARE(texts, items);
        QCOMPARE(objectNames, names);
    }

    void dialogsAreSetUp_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<toolkit::FileRequest::Mode>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        QTest::newRow("SaveDialog1") << "Save" << toolkit::FileRequest::Mode::Save << kSaveTitle
                                     << "Veldor Picker League files|*.lea";
        QTest::newRow("OpenDialog1") << "Open" << toolkit::FileRequest::Mode::Open << kOpenTitle
                                     << "Veldor Team Picker League files|*.lea";
    }
    void dialogsAreSetUp()
    {
        QFETCH(QString, trigger);
        QFETCH(toolkit::FileRequest::Mode, mode);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        // The answer has to be queued before the click, because click() returns only after the
        // handler has run and asked for its file. The nullopt cancels the dialog, yet the request
        // is still recorded with the settings compared below.
        asker_->answerFile(std::nullopt);
        button(trigger)->click();
        QCOMPARE(asker_->fileRequests.size(), std::size_t(1));
        const toolkit::FileRequest& r = asker_->fileRequests.front();
        QCOMPARE(r.mode, mode);
        QCOMPARE(r.title, title);
        QCOMPARE(r.filter, filter);
        QVERIFY(!r.mustExist);  // a typed name is accepted whether or not the file exists
        // No name has been accepted in this dialog yet, so it has none to start with.
        QCOMPARE(r.fileName, QString());
    }
};

QTEST_MAIN(ChangeLayoutTest)
#include "change_layout_test.moc"
