// SPDX-License-Identifier: GPL-3.0-or-later
// The league editor's rows: removing one, saving again, encodings, long names.
#include "change_fixture.h"

// Exercises what the editor does to its rows and files: removing a team, saving over a file,
// keeping bytes and encodings, scrolling, shortening a long file name and refusing an overlong
// team name. The tests fill the list by typing or by opening a file, act through the real
// controls, then compare rows, selection, label, saved bytes or recorded boxes. Answers for
// dialogs and boxes are queued on asker_ before the action that asks for them. rowTexts() gives
// the names as shown and rowBytes() as stored, which differ for names with accents.
class ChangeRowsTest : public ChangeFixture {
    Q_OBJECT

private slots:
    // --- removing one team ----------------------------------------------

    void removeTakesExactlyTheSelectedRow_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<int>("selected");  // -1: none
        QTest::addColumn<int>("current");   // the row with the focus
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("selectedAfter");
        const QString a("Aalst"), b("Beveren"), c("Club Brugge");
        // Each case runs by key and by menu, starting from Aalst, Beveren and Club Brugge twice.
        // Removing row 1 selects the new row 1; removing the last row, 3, selects 2, since only
        // rows 0 to 2 are left. With row 1 selected and the focus on row 3, row 1 goes: the
        // selection decides, not the focus. With nothing selected the list stays as it is.
        for (const bool byMenu : {false, true}) {
            const char* how = byMenu ? "Remove team" : "Delete key";
            QTest::addRow("%s, first row", how) << byMenu << 0 << 0 << QStringList{b, c, c} << 0;
            QTest::addRow("%s, middle row", how) << byMenu << 1 << 1 << QStringList{a, c, c} << 1;
            // Of two equal names only the selected one goes.
            QTest::addRow("%s, one of two equal", how) << byMenu << 2 << 2 << QStringList{a, b, c} << 2;
            QTest::addRow("%s, last row", how) << byMenu << 3 << 3 << QStringList{a, b, c} << 2;
            QTest::addRow("%s, focus on another row", how) << byMenu << 1 << 3 << QStringList{a, c, c} << 1;
            QTest::addRow("%s, none selected", how) << byMenu << -1 << 1 << QStringList{a, b, c, c} << -1;
        }
    }
    void removeTakesExactlyTheSelectedRow()
    {
        QFETCH(bool, byMenu);
        QFETCH(int, selected);
        QFETCH(int, current);
        QFETCH(QStringList, rows);
        QFETCH(int, selectedAfter);
        for (const char* name : {"Aalst", "Beveren", "Club Brugge", "Club Brugge"})
            typeAndAdd(QString::fromLatin1(name));
        list()->setFocus();
        selectRow(selected, current);

        if (byMenu) {
            QMenu* menu = openContextMenu();
            QVERIFY(menu->isVisible());
            QAction* remove = action(QStringLiteral("removeItem"));
            QCOMPARE(menu->actions(), QList<QAction*>{remove});
            QCOMPARE(remove->text(), QString("Remove team"));
            QCOMPARE(remove->isEnabled(), selected >= 0);
            // A real click at the entry's centre, not trigger(), so the case with nothing selected
            // goes through the disabled entry too. The explicit close() afterwards makes sure that
            // the menu is gone in either case.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
            menu->close();
        } else {
            QTest::keyClick(list(), Qt::Key_Delete);
        }
        QCOMPARE(rowTexts(), rows);
        QCOMPARE(selectedRow(), selectedAfter);
        QCOMPARE(currentFile(), QString("<void>"));
        QVERIFY(asker_->boxRequests.empty());
    }

    // The row that takes the place of a removed one is selected, so Delete
    // pressed again goes on down the list and then up from its end.
    void repeatedDeleteEmptiesTheList()
    {
        for (const char* name : {"A", "B", "C", "D"})
            typeAndAdd(QString::fromLatin1(name));
        list()->setFocus();
        selectRow(1);
        // From row 1 of A, B, C, D the keys take B, then C and D, which each move up into row 1.
        // Then row 0 is the last one left, so A goes. The fifth key press finds an empty list and
        // must do nothing.
        const QList<QStringList> after{{"A", "C", "D"}, {"A", "D"}, {"A"}, {}, {}};
        for (const QStringList& rows : after) {
            QTest::keyClick(list(), Qt::Key_Delete);
            QCOMPARE(rowTexts(), rows);
        }
        QCOMPARE(selectedRow(), -1);
        QVERIFY(!openContextMenu()->actions().front()->isEnabled());
        QVERIFY(asker_->boxRequests.empty());
    }

    void deleteInTheEditBoxDeletesText()
    {
        typeAndAdd(QStringLiteral("Aalst"));
        typeAndAdd(QStringLiteral("Genk"));
        selectRow(1);
        // Row 1 stays selected while the focus moves to the edit box, so a Delete key handled for
        // the whole window would remove Genk from the list. The box still holds the name typed
        // last, and loses its first letter.
        edit()->setFocus();
        edit()->setCursorPosition(0);
        QTest::keyClick(edit(), Qt::Key_Delete);
        QCOMPARE(edit()->text(), QString("enk"));
        QCOMPARE(rowTexts(), (QStringList{"Aalst", "Genk"}));
        QCOMPARE(selectedRow(), 1);
    }

    void savingAgainOverwritesWithoutQuestion()
    {
        // The old content is longer than what replaces it, 41 bytes against 9, so leftovers at the
        // end would show if the file were not cut off first. The second save repeats this with 3
        // bytes over 9.
        writeFile("x.lea", "a much longer old content\r\nthat must go\r\n");
        for (const char* name : {"A", "B", "C"})
            typeAndAdd(QString::fromLatin1(name));
        asker_->answerFile(path("x.lea"));
        button(QStringLiteral("Save"))->click();
        QCOMPARE(readFile(path("x.lea")), QByteArray("A\r\nB\r\nC\r\n"));

        button(QStringLiteral("Empty"))->click();
        typeAndAdd(QStringLiteral("D"));
        asker_->answerFile(path("x.lea"));
        button(QStringLiteral("Save"))->click();
        QCOMPARE(asker_->fileRequests.size(), std::size_t(2));
        QCOMPARE(asker_->fileRequests[1].fileName, path("x.lea"));
        QCOMPARE(readFile(path("x.lea")), QByteArray("D\r\n"));
        QVERIFY(asker_->boxRequests.empty());
    }

    void eachDialogRemembersOnlyItsOwnName()
    {
        writeFile("opened.lea", "Aalst\r\n");
        asker_->answerFile(path("saved"));
        button(QStringLiteral("Save"))->click();
        openFile(path("opened.lea"));
        asker_->answerFile(std::nullopt);
        button(QStringLiteral("Save"))->click();
        asker_->answerFile(std::nullopt);
        button(QStringLiteral("Open"))->click();

        // Each dialog opens with the name last accepted in it, and only that.
        QStringList prefilled;
        // The title tells which of the two dialogs made a request. The four requests come in the
        // order of the clicks: save, open, save, open. The third one also shows that the name is
        // remembered with its extension: "saved" was typed, "saved.lea" comes back.
        for (const auto& r : asker_->fileRequests)
            prefilled << (r.title == kSaveTitle ? "save: " : "open: ") + r.fileName;
        QCOMPARE(prefilled,
                 (QStringList{"save: ", "open: ", "save: " + path("saved.lea"), "open: " + path("opened.lea")}));
    }

    void saveFailureIsShownAndChangesNothing_data()
    {
        QTest::addColumn<bool>("onClosing");
        QTest::newRow("Save button") << false;
        QTest::newRow("closing, Yes") << true;
    }
    void saveFailureIsShownAndChangesNothing()
    {
        QFETCH(bool, onClosing);
        writeFile("good.lea", "Kortrijk\r\n");
        openFile(path("good.lea"));
        typeAndAdd(QStringLiteral("Mol"));
        // The folder does not exist, so the file cannot be created in it whatever rights the test
        // runs with.
        const QString target = path("no such folder/x.lea");

        if (onClosing) {
            // Closing asks three things in turn: whether to save, under which name, and then the
            // error box to be confirmed. The window closes even though saving failed; it is only
            // hidden, so the rows can be compared once it is shown again.
            asker_->answerBox(BoxAnswer::Yes);
            asker_->answerFile(target);
            asker_->answerBox(BoxAnswer::Ok);
            form_->close();
            QVERIFY(!form_->isVisible());
            form_->show();
        } else {
            asker_->answerFile(target);
            asker_->answerBox(BoxAnswer::Ok);
            button(QStringLiteral("Save"))->click();
        }
        QVERIFY(!asker_->boxRequests.empty());
        // On closing, the question whether to save is recorded before the error, so the error is
        // the last box and not the first.
        const toolkit::BoxRequest& box = asker_->boxRequests.back();
        QCOMPARE(box.kind, BoxKind::Error);
        QCOMPARE(box.caption, QString("Error"));
        QCOMPARE(box.text, "Cannot create file " + target);
        QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::BoxButton::Ok));
        QCOMPARE(currentFile(), path("good.lea"));
        QCOMPARE(rowTexts(), (QStringList{"Kortrijk", "Mol"}));
        QVERIFY(!QFile::exists(target));
    }

    void nonUtf8NamesSurviveOpenAndSave()
    {
        // Neither accented name is valid UTF-8: 0xe8 announces a character of three bytes but is
        // followed by a plain "g", and 0xfc does not occur in UTF-8 at all. Reading them as UTF-8
        // and writing them back would lose the original bytes.
        const QByteArray content("Li\xe8ge\r\nSint-Truiden\r\nZ\xfcrich\r\n");
        writeFile("cp1252.lea", content);
        openFile(path("cp1252.lea"));
        QCOMPARE(rowBytes(), (QByteArrayList{"Li\xe8ge", "Sint-Truiden", "Z\xfcrich"}));
        // Shown decoded, kept as bytes.
        QCOMPARE(rowTexts().front(), QString::fromUtf8("Li\xc3\xa8ge"));
        asker_->answerFile(path("copy.lea"));
        button(QStringLiteral("Save"))->click();
        QCOMPARE(readFile(path("copy.lea")), content);
    }

    // A typed name takes the encoding of the league it joins, so a file made
    // on Windows keeps one encoding; what cannot be written there is UTF-8,
    // and the user is told.
    void typedNamesFollowTheLeaguesEncoding_data()
    {
        QTest::addColumn<QByteArray>("file");  // what the list was opened from
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        // The byte 0xfc in the opened file is what marks the league as Windows-1252, so the typed
        // è becomes the single byte 0xe8. In UTF-8 it would be the pair 0xc3 0xa8, as in the rows
        // for the other lists.
        QTest::newRow("windows-1252 list, Liège")
            << QByteArray("Z\xfcrich\r\nGenk\r\n") << QString::fromUtf8("Liège") << QByteArray("Li\xe8ge");
        // These three letters lie between 0x80 and 0x9f, where Windows-1252 differs from Latin-1,
        // so a plain Latin-1 conversion would fail here.
        QTest::newRow("windows-1252 list, the 0x80 row")
            << QByteArray("Z\xfcrich\r\n") << QString::fromUtf8("€ Šž") << QByteArray("\x80 \x8a\x9e");
        // No Windows-1252 byte for Ł: the name is kept whole, in UTF-8.
        QTest::newRow("windows-1252 list, Łódź") << QByteArray("Genk\r\nZ\xfcrich\r\n") << QString::fromUtf8("Łódź")
                                                 << QByteArray("\xc5\x81\xc3\263d\xc5\xba");
        QTest::newRow("utf-8 list, Liège")
            << QByteArray("Z\xc3\xbcrich\r\n") << QString::fromUtf8("Liège") << QByteArray("Li\xc3\xa8ge");
        QTest::newRow("ascii list, Liège")
            << QByteArray("Genk\r\n") << QString::fromUtf8("Liège") << QByteArray("Li\xc3\xa8ge");
        // An empty list, like one of plain ASCII names, gives no hint of an encoding, and UTF-8 is
        // used.
        QTest::newRow("empty list, Liège") << QByteArray() << QString::fromUtf8("Liège") << QByteArray("Li\xc3\xa8ge");
    }
    void typedNamesFollowTheLeaguesEncoding()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        writeFile("league.lea", file);
        openFile(path("league.lea"));
        typeAndAdd(typed);
        QCOMPARE(rowBytes().constLast(), stored);
        QCOMPARE(rowTexts().constLast(), typed);
        // Adding asks nothing and reports nothing.
        QCOMPARE(asker_->boxRequests.size(), std::size_t(0));
        // The names read from the file keep their bytes.
        asker_->answerFile(path("saved.lea"));
        button(QStringLiteral("Save"))->click();
        // The saved file must be the opened bytes plus one new line. In the Łódź case it therefore
        // holds both encodings, one name in each.
        QCOMPARE(readFile(path("saved.lea")), file + stored + "\r\n");
    }

    // Each "+" shows the row it added, and leaves the selection alone.
    void addScrollsTheNewRowIntoView()
    {
        typeAndAdd(QStringLiteral("Team 1"));
        // Makes row 0 both current and selected, so the checks after the loop can tell if adding a
        // row moved either of them.
        list()->setCurrentIndex(list()->model()->index(0, 0));
        for (int k = 2; k <= 40; ++k) {
            typeAndAdd(QStringLiteral("Team %1").arg(k));
            // Row numbers start at 0, so team k stands in row k - 1. The rectangle is in viewport
            // coordinates, and contains() wants the whole row in view, not just a part of it.
            const QRect row = list()->visualRect(list()->model()->index(k - 1, 0));
            QVERIFY2(list()->viewport()->rect().contains(row), qPrintable(QString("row %1 out of view").arg(k)));
        }
        QCOMPARE(list()->selectedRows(), std::vector<std::size_t>{0});
        QCOMPARE(list()->currentIndex().row(), 0);
        QVERIFY(list()->verticalScrollBar()->value() > 0);
    }

    // A long current-file name is shortened in the middle: the file's own
    // name stays in view and the label ends inside the window.
    void longCurrentFileIsElidedInTheMiddle()
    {
        QString folder = dir_->path();
        for (int k = 0; k < 6; ++k)
            folder += QStringLiteral("/a folder with a long name %1").arg(k);
        QVERIFY(QDir().mkpath(folder));
        const QString full = folder + QStringLiteral("/belgium first division.lea");
        {
            // The inner scope closes the file, and so flushes it, before the editor opens it.
            QFile league(full);
            QVERIFY(league.open(QIODevice::WriteOnly));
            league.write("Genk\r\n");
        }
        openFile(full);
        auto* label = child<QLabel>(QStringLiteral("Label2"));
        const QString shown = label->text();
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("division.lea")), qPrintable(shown));
        QVERIFY2(shown.startsWith(dir_->path().left(4)), qPrintable(shown));
        // The label starts at 64 in a client area 379 wide, which leaves it at most 315 pixels.
        QVERIFY(label->x() + label->width() <= child<QWidget>(QStringLiteral("client"))->width());
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(shown));
        // Read out whole.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
        QVERIFY(read && read->textInterface());
        QCOMPARE(read->text(QAccessible::Name), QString("Current file"));
        // Asks for the length anew on each call, so the same helper serves for the long name and
        // for the short one opened later.
        const auto wholeText = [read] {
            return read->textInterface()->text(0, read->textInterface()->characterCount());
        };
        QCOMPARE(wholeText(), full);

        // A short name is shown whole again.
        writeFile("short.lea", "Genk\r\n");
        openFile(path("short.lea"));
        QCOMPARE(currentFile(), path("short.lea"));
        QCOMPARE(wholeText(), path("short.lea"));
    }

    void tooLongNameReachesTheUnhandledBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("4095 bytes") << QString(4095, 'x') << true;
        QTest::newRow("4096 bytes") << QString(4096, 'x') << false;
        // The limit counts bytes, not letters. è takes two bytes in UTF-8, so 2048 of them make
        // 4096 and are refused, while 2047 of them and one x make 4095 and fit.
        QTest::newRow("4096 bytes in 2048 letters") << QString(2048, QChar(0xe8)) << false;
        QTest::newRow("4095 bytes in 2048 letters") << QString(2047, QChar(0xe8)) + 'x' << true;
    }
    void tooLongNameReachesTheUnhandledBox()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        typeAndAdd(QStringLiteral("Aalst"));
        if (!accepted)
            asker_->answerBox(BoxAnswer::Ok);
        typeAndAdd(typed);
        // Aalst was added first, so a refused name leaves one row and an accepted one makes two.
        QCOMPARE(list()->list().count(), std::size_t(accepted ? 2 : 1));
        QCOMPARE(asker_->boxRequests.size(), std::size_t(accepted ? 0 : 1));
        if (!accepted) {
            const toolkit::BoxRequest& box = asker_->boxRequests.front();
            QCOMPARE(box.caption, QString("Veldor Team Picker"));
            QCOMPARE(box.kind, BoxKind::Error);
            QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::BoxButton::Ok));
            QVERIFY(box.text.contains("4095"));
        }
    }
};

QTEST_MAIN(ChangeRowsTest)
#include "change_rows_test.moc"
