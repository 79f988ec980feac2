// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: where its controls stand, its bars and the players control.
#include "hoofd_fixture.h"

// Builds the main window anew for each test or data row and compares what it finds with the
// designed layout: positions, stacking, tab order, settings, painted pixels, and how the players
// slider answers input. A league file has to be in the fixture's temporary folder before
// makeMain() runs, because the lists and their counts are filled from it as the window is made.
// Controls are then found by object name through child(), so renaming one breaks its tests. Tests
// that depend on exposure, focus or window state show the window and wait first; the others read
// it while it is still hidden.
class HoofdLayoutTest : public HoofdFixture {
    Q_OBJECT

private slots:
    // ---- layout -------------------------------------------------------

    void controlsStandWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // Width -1: as wide as its text. Labels size themselves to their text, which
        // in the layout's own font gives Label1 77, Label2 78, Label19 77, the
        // counts 12 and Label20 6 pixels.
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");

        // The name serves both as the row's tag in the test report and as its first column. The
        // values must be streamed in the order of the addColumn() calls above, with exactly those
        // types, or QtTest aborts the run.
        auto row = [](const QString& name, const char* kind, QRect geometry, const QString& text) {
            QTest::newRow(qPrintable(name)) << name << QString::fromLatin1(kind) << geometry << text;
        };
        row("Label1", "QLabel", {384, 144, -1, 13}, "Selected Teams");
        row("Label2", "QLabel", {592, 144, -1, 13}, "Available Teams");
        // The text is a single space, not an empty string: a result without a club holds " ", the
        // same value rerollItem() in the fixture tests for.
        for (int k = 1; k <= 16; ++k)
            row(QString("Keuze%1").arg(k), "QLabel", {36, kRowTops[k - 1], -1, 13}, " ");
        // Both counts read 10 because kTen has ten names and a freshly loaded league stands
        // complete in both lists.
        row("SeAantal", "QLabel", {368, 144, -1, 13}, "10");
        row("AvAantal", "QLabel", {576, 144, -1, 13}, "10");
        // The row numbers continue after Label1 and Label2, hence k + 2: Label3 shows "1:" and
        // Label18 shows "16:". Each shares its top with the Keuze label of the same k.
        for (int k = 1; k <= 16; ++k)
            row(QString("Label%1").arg(k + 2), "QLabel", {12, kRowTops[k - 1], -1, 13}, QString("%1:").arg(k));
        row("Bevel1", "QFrame", {8, 136, 241, 313}, "");
        row("Bevel2", "QFrame", {304, 136, 449, 313}, "");
        row("Label19", "QLabel", {312, 56, -1, 13}, "Players selected");
        row("Label20", "QLabel", {296, 56, -1, 13}, "1");
        row("Playersbar", "toolkit::TrackBar", {23, 72, 680, 33}, "");
        row("Panel1", "QLabel", {31, 0, 680, 49}, "Veldor Teampicker");
        row("StatusBar1", "toolkit::StatusBar", {0, 506, 778, 19}, "");
        row("SelectedList", "toolkit::ListBox", {344, 163, 150, 280}, "");
        row("AvailableList", "toolkit::ListBox", {568, 163, 150, 280}, "");
        row("Select", "toolkit::PushButton", {512, 224, 33, 33}, "<--");
        row("Helpbut", "toolkit::PictureButton", {72, 464, 97, 33}, "Help");
        row("Infobut", "toolkit::PictureButton", {186, 464, 97, 33}, "Info");
        row("Pick", "toolkit::PictureButton", {300, 464, 97, 33}, "Pick");
        row("LoadBut", "toolkit::PictureButton", {414, 464, 97, 33}, "Load League");
        // The ampersand belongs to the expected value, since a button's text() returns the
        // mnemonic marker as well.
        row("BitBtn2", "toolkit::PictureButton", {528, 464, 97, 33}, "&Close");
    }
    void controlsStandWhereTheLayoutPutsThem()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        auto* widget = child(*main, qPrintable(name));
        QVERIFY(widget);
        // The parent matters for the geometry below: positions are relative to the central widget,
        // so the menu bar's height does not enter into them.
        QCOMPARE(widget->parentWidget(), main->centralWidget());
        // The meta object names the most derived class that has Q_OBJECT, so this is an exact
        // match; a plain QPushButton would not pass for toolkit::PushButton.
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
        // Frames, lists and bars give a null string from textOf(), which QString treats as equal
        // to the "" in their rows.
        QCOMPARE(textOf(widget), text);
        // The width is measured in the label's own font, so the test holds whatever font the
        // machine supplies. A fixed number would pass only where the layout's font is installed.
        if (geometry.width() < 0)
            geometry.setWidth(widget->fontMetrics().horizontalAdvance(text));
        QCOMPARE(widget->geometry(), geometry);
    }

    // Short counts stand where the layout puts them; longer ones grow to the
    // left into the free space and never reach their headings.
    void countsNeverRunIntoTheirHeadings_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("atItsPlace");
        // One and two digits fit at the designed place; from three digits on the label has to move
        // left.
        QTest::newRow("9") << 9 << true;
        QTest::newRow("10") << 10 << true;
        QTest::newRow("150") << 150 << false;
        QTest::newRow("1000000") << 1000000 << false;
    }
    void countsNeverRunIntoTheirHeadings()
    {
        QFETCH(int, count);
        QFETCH(bool, atItsPlace);
        {
            // Empty names: a million of them load quickly.
            QFile file(path(kDefaultLeague));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file object dies at the end of this block, which flushes and closes the file
            // before the window reads it. Each bare newline ends one empty name, so the number of
            // bytes is also the number of clubs.
            QCOMPARE(file.write(QByteArray(count, '\n')), qint64(count));
        }
        auto main = makeMain();
        QCOMPARE(child<toolkit::ListBox>(*main, "AvailableList")->list().count(), std::size_t(count));
        struct Count {
            const char* name;
            const char* heading;
            int left;
            int limit;  // what lies to its left on the same line ends before this
        };
        // The limit 305 lies just inside Bevel2, whose left edge is at 304. The limit 462 clears
        // Label1, which starts at 384 and, at 77 pixels wide, ends at 460. A count of 150 in
        // AvAantal must therefore start somewhere from 463 to 575.
        const Count counts[] = {{"SeAantal", "Label1", 368, 305}, {"AvAantal", "Label2", 576, 384 + 78}};
        for (const Count& c : counts) {
            auto* label = child<QLabel>(*main, c.name);
            const QRect heading = child(*main, c.heading)->geometry();
            QCOMPARE(label->text(), QString::number(count));
            // The label must be exactly as wide as its number; spare width would make the edge
            // comparisons below meaningless.
            QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            QCOMPARE(label->y(), 144);
            // QRect::right() is the last column inside the rectangle, so a count ending at 383
            // beside a heading at 384 still passes: they may touch but not overlap.
            QVERIFY2(label->geometry().right() < heading.left(),
                     qPrintable(QString("%1 ends at %2, its heading starts at %3")
                                    .arg(c.name)
                                    .arg(label->geometry().right())
                                    .arg(heading.left())));
            if (atItsPlace)
                QCOMPARE(label->x(), c.left);
            else
                QVERIFY(label->x() < c.left && label->x() > c.limit);
        }

        // A count that shrinks again goes back to its place.
        child<QPushButton>(*main, "Select")->click();
        // No row of AvailableList was highlighted, so the click leaves SelectedList empty: it
        // replaces the old selection and does not add to it. Even the row with 1000000 clubs drops
        // to one digit, which must stand at 368 again.
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("0"));
        QCOMPARE(child<QLabel>(*main, "SeAantal")->x(), 368);
    }

    // Qt keeps sibling widgets in children() in stacking order, the last one on top, and raise()
    // or lower() moves a widget within that list. Comparing the names in order therefore checks
    // what covers what; creating a control earlier or later changes the result.
    void laterControlsLieOnTopWindowedOnesAboveLabels()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        QStringList order;
        for (QObject* o : main->centralWidget()->children())
            if (o->isWidgetType())
                order << o->objectName();
        QStringList expected{"Label1", "Label2"};
        for (int k = 1; k <= 16; ++k)
            expected << QString("Keuze%1").arg(k);
        expected << "SeAantal"
                 << "AvAantal";
        // These are the sixteen row numbers, Label3 to Label18.
        for (int k = 3; k <= 18; ++k)
            expected << QString("Label%1").arg(k);
        // Both frames come after the labels inside their rectangles and so lie above them. The
        // labels stay readable only as long as the frames do not fill their interior.
        expected << "Bevel1"
                 << "Bevel2"
                 << "Label19"
                 << "Label20"
                 << "Playersbar"
                 << "Panel1"
                 << "StatusBar1"
                 << "SelectedList"
                 << "AvailableList"
                 << "Select"
                 << "Helpbut"
                 << "Infobut"
                 << "Pick"
                 << "LoadBut"
                 << "BitBtn2";
        QCOMPARE(order, expected);
    }

    void windowHasAFixedClientAreaBelowTheMenuBar()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        // Where the program puts it; the offscreen screen clamps it once shown.
        QCOMPARE(main->pos(), QPoint(-2, 25));
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        // The two spaces before "Picker" are expected, unlike in the application title that
        // initTestCase() sets.
        QCOMPARE(main->windowTitle(), QString("Veldor Team  Picker v2.0"));
        const QWidget* client = main->centralWidget();
        // The menu bar's height depends on style and font, so it is read from the window; only the
        // 525 pixels of client area below it are fixed.
        const int menuHeight = main->menuBar()->height();
        QVERIFY(menuHeight > 0);
        QCOMPARE(main->menuBar()->geometry(), QRect(0, 0, 778, menuHeight));
        QCOMPARE(client->geometry(), QRect(0, menuHeight, 778, 525));
        QCOMPARE(main->size(), QSize(778, menuHeight + 525));
        // Not resizable by dragging: another size in the normal state is undone.
        const QSize normal(778, menuHeight + 525);
        // The minimum size stops shrinking, but the maximum is deliberately larger, so it cannot
        // stop growing. The window has to undo that itself.
        QCOMPARE(main->minimumSize(), normal);
        main->resize(900, 700);
        // The size may be put back in a later event, so this polls while the event loop runs. A
        // plain QCOMPARE could look too early.
        QTRY_COMPARE(main->size(), normal);
        // Yet it maximises (a window manager offers that only when the
        // maximum size is larger), and the controls keep their places.
        QVERIFY(main->maximumSize().width() > 778 && main->maximumSize().height() > normal.height());
        const QRect close = child<QWidget>(*main, "BitBtn2")->geometry();
        main->showMaximized();
        QTRY_VERIFY(main->isMaximized());
        // This needs a screen wider than 778 pixels; on a narrower one the wait would time out.
        QTRY_VERIFY(main->width() > 778);
        // The client area fills the window, the status bar along its bottom edge.
        QTRY_COMPARE(client->geometry(), QRect(0, menuHeight, main->width(), main->height() - menuHeight));
        // The status bar keeps its 19 pixels of height and follows the bottom edge. At the normal
        // size this gives 525 - 19 = 506, the top that the layout table lists.
        QCOMPARE(child<QWidget>(*main, "StatusBar1")->geometry(), QRect(0, client->height() - 19, client->width(), 19));
        QCOMPARE(child<QWidget>(*main, "BitBtn2")->geometry(), close);
        main->showNormal();
        QTRY_COMPARE(main->size(), normal);
        QTRY_COMPARE(client->geometry(), QRect(0, menuHeight, 778, 525));
        QCOMPARE(child<QWidget>(*main, "StatusBar1")->geometry(), QRect(0, 506, 778, 19));
        const Qt::WindowFlags flags = main->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
        // The search goes through findChild() because QMainWindow::statusBar() would create the
        // very bar that must not exist.
        QCOMPARE(main->findChild<QStatusBar*>(), nullptr);  // the status bar is ours, inside the client area
    }

    void menuBarHoldsTheLeagueAndInfoMenus()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        QCOMPARE(main->menuBar()->objectName(), QString("MainMenu1"));
        QStringList seen;
        for (QAction* top : main->menuBar()->actions()) {
            // Menus and items are flattened into one list, items indented by two spaces, so one
            // comparison covers names, texts, order and nesting. Each top-level entry must own a
            // menu, since its pointer is used unchecked. A separator would appear as an item with
            // empty name and text and fail the test.
            seen << QString("%1 \"%2\"").arg(top->menu()->objectName(), top->text());
            for (QAction* item : top->menu()->actions())
                seen << QString("  %1 \"%2\"").arg(item->objectName(), item->text());
        }
        QCOMPARE(seen, (QStringList{"File1 \"League\"", "  Open1 \"Load\"", "  ChangeCreate1 \"Change/Create\"",
                                    "Info1 \"Info\"", "  Help1 \"Help\"", "  ComingSoon1 \"Coming Soon\"",
                                    "  About1 \"About ...\""}));
    }

    void tabMovesThroughTheControlsInOrder()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QCOMPARE(main->focusWidget(), child(*main, "SelectedList"));
        QStringList order;
        QWidget* w = main->focusWidget();
        do {
            // The focus chain is a ring that also holds widgets the Tab key skips, such as labels,
            // so these are filtered out and the walk ends back at its start. isVisible() is true
            // only in a shown window; without show() above, the list would stay empty.
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
                order << w->objectName();
            w = w->nextInFocusChain();
        } while (w != main->focusWidget());
        QCOMPARE(order, (QStringList{"SelectedList", "AvailableList", "Playersbar", "Select", "Helpbut", "Infobut",
                                     "Pick", "LoadBut", "BitBtn2"}));
    }

    void controlSettings()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        auto* bar = child<QSlider>(*main, "Playersbar");
        QCOMPARE(bar->orientation(), Qt::Horizontal);
        QCOMPARE(bar->minimum(), 1);
        // The range matches the sixteen result rows, one for each player.
        QCOMPARE(bar->maximum(), 16);
        QCOMPARE(bar->value(), 1);
        QCOMPARE(bar->tickPosition(), QSlider::TicksBelow);
        QCOMPARE(bar->tickInterval(), 1);
        QCOMPARE(bar->singleStep(), 1);
        // A page step of 2 is what playersbarFollowsKeysAndClicks() relies on when Page Up takes 1
        // to 3.
        QCOMPARE(bar->pageStep(), 2);

        auto* selected = child<toolkit::ListBox>(*main, "SelectedList");
        auto* available = child<toolkit::ListBox>(*main, "AvailableList");
        QCOMPARE(selected->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(available->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(selected->sizeHintForRow(0), 13);
        QCOMPARE(available->sizeHintForRow(0), 13);

        // Every widget below the window is searched, so a tooltip added to another control fails
        // here too.
        QStringList tipped;
        for (QWidget* w : main->findChildren<QWidget*>())
            if (!w->toolTip().isEmpty())
                tipped << w->objectName();
        QCOMPARE(tipped, QStringList{"AvailableList"});
        QCOMPARE(available->toolTip(), QString("use CTRL and SHIFT to multiselect"));

        auto* panel = child<QLabel>(*main, "Panel1");
        QCOMPARE(panel->alignment(), Qt::AlignCenter);
        QCOMPARE(panel->font().pixelSize(), 35);
        QVERIFY(panel->font().weight() >= QFont::Bold);
        const QImage painted = panel->grab().toImage();
        // Pixel (5, 5) lies inside the two-pixel bevel and far to the left of the centred text, so
        // it shows the bare background.
        QCOMPARE(QColor(painted.pixel(5, 5)), QColor(0, 106, 0));
        // The text colour is taken from the palette because smoothed glyph edges mix it with the
        // green, which makes single pixels unreliable.
        QCOMPARE(panel->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        // Raised twice: light edges top-left, dark bottom-right, two pixels deep.
        for (int i : {0, 1}) {
            // For i = 0 this reads (3, 0) and, at the 680-pixel width, (679, 20); for i = 1 it
            // reads (4, 1) and (678, 20). The offset of 3 keeps clear of the corner.
            QCOMPARE(QColor(painted.pixel(i + 3, i)), QColor(Qt::white));
            QCOMPARE(QColor(painted.pixel(panel->width() - 1 - i, 20)), QColor(128, 128, 128));
        }

        auto* bevel1 = child<QFrame>(*main, "Bevel1");
        auto* bevel2 = child<QFrame>(*main, "Bevel2");
        QCOMPARE(bevel1->frameShadow(), QFrame::Sunken);
        QCOMPARE(bevel2->frameShadow(), QFrame::Raised);

        for (const char* name : {"Helpbut", "Infobut", "Pick", "LoadBut", "BitBtn2"}) {
            auto* button = child<QPushButton>(*main, name);
            QVERIFY2(!button->icon().isNull(), name);
            const QImage picture = button->icon().pixmap(16, 16).toImage();
            // QIcon may hand out a smaller picture than requested. A failed comparison leaves the
            // test at once, so the corner pixel below is read only from a full 16 by 16 image.
            QCOMPARE(picture.size(), QSize(16, 16));
            QVERIFY2(qAlpha(picture.pixel(0, 15)) == 0, name);  // the key colour is transparent
        }
    }

    void statusBarPanels_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("shadow");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("text");
        QTest::newRow("credit") << 0 << int(QFrame::Sunken) << int(Qt::AlignLeft) << "Veldor Team Picker";
        QTest::newRow("home") << 1 << int(QFrame::Raised) << int(Qt::AlignLeft) << "www.example.org/teampicker";
        QTest::newRow("clubs") << 2 << int(QFrame::Sunken) << int(Qt::AlignHCenter)
                               << "Are u looking for an url of a soccerteam ? --> www.example.org/clubs";
    }
    void statusBarPanels()
    {
        QFETCH(int, index);
        QFETCH(int, shadow);
        QFETCH(int, alignment);
        QFETCH(QString, text);
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        auto* bar = child<toolkit::StatusBar>(*main, "StatusBar1");
        QCOMPARE(bar->panelCount(), 3);
        QLabel* panel = bar->panel(index);
        QCOMPARE(panel->text(), text);
        QCOMPARE(int(panel->frameShadow()), shadow);
        // The mask drops the vertical part of the alignment, which the table does not describe.
        QCOMPARE(int(panel->alignment() & Qt::AlignHorizontal_Mask), alignment);
        // Where the panels stand: tests/toolkit/statusbar_test.cpp.
        QVERIFY(panel->fontMetrics().horizontalAdvance(text) <= panel->contentsRect().width());
        // Drawn with a blank column between the text and the bevel on either
        // side: the credit is as wide as its panel and must not touch its edge.
        const InkSpan ink = inkColumns(panel, panel->frameWidth());
        // With a frame of 1 pixel and a panel 150 wide, column 0 is frame and column 1 must be
        // blank, so ink may begin at 2. On the right, 149 is frame and 148 blank, so the last ink
        // may be at 147.
        QVERIFY(ink.first > panel->frameWidth());
        QVERIFY2(ink.last < panel->width() - 1 - panel->frameWidth(),
                 qPrintable(QString("ink up to column %1 of %2").arg(ink.last).arg(panel->width())));
    }

    // ---- players control ---------------------------------------------

    void playersbarFollowsKeysAndClicks_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");  // 0: a click on the groove, right of the thumb
        QTest::addColumn<int>("expected");
        QTest::newRow("right arrow") << 1 << int(Qt::Key_Right) << 2;
        QTest::newRow("left arrow") << 5 << int(Qt::Key_Left) << 4;
        QTest::newRow("page up") << 1 << int(Qt::Key_PageUp) << 3;
        QTest::newRow("page down") << 6 << int(Qt::Key_PageDown) << 4;
        QTest::newRow("end") << 1 << int(Qt::Key_End) << 16;
        // A click on the groove moves by one page step, 1 + 2 = 3, and does not jump to the place
        // clicked.
        QTest::newRow("click beside the thumb") << 1 << 0 << 3;
    }
    void playersbarFollowsKeysAndClicks()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        auto* bar = child<QSlider>(*main, "Playersbar");
        bar->setValue(start);
        // In the rows that start at 1 the slider already has that value and setValue() changes
        // nothing, so they check the label's initial text. The other rows check that it follows a
        // change made by code.
        QCOMPARE(child<QLabel>(*main, "Label20")->text(), QString::number(start));
        // Key 0 selects the mouse. The bar is 680 pixels wide, so the click lands at x = 660, near
        // the right end, while the thumb for value 1 is at the far left.
        if (key)
            QTest::keyClick(bar, Qt::Key(key));
        else
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 20, 12));
        QCOMPARE(bar->value(), expected);
        QCOMPARE(child<QLabel>(*main, "Label20")->text(), QString::number(expected));
    }
};

// QTEST_MAIN supplies main() with a QApplication, which widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file; without it the program does
// not link.
QTEST_MAIN(HoofdLayoutTest)
#include "hoofd_layout_test.moc"
