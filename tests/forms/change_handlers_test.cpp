// SPDX-License-Identifier: GPL-3.0-or-later
// The league editor's buttons and menu items: adding, opening, saving, deleting.
#include "change_fixture.h"
#include "toolkit/accessible.h"

// Checks the league editor's commands from the click to their outcome in the list, the current
// file name, the announcer and the files on disk. Rows are typed through the edit box, dialogs are
// answered beforehand through the scripted asker, and saved files are read back as bytes. Several
// tests go on through closing, because a save made there shares its dialog with the Save button
// but leaves the current file name alone. The last test tries files that cannot be read, both
// opened and dropped.
class ChangeHandlersTest : public ChangeFixture {
    Q_OBJECT

private slots:
    // --- handlers -------------------------------------------------------

    // Buttons and menu items share their handlers; a cancelled dialog does nothing.
    void buttonsAndMenuItemsShareHandlers_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("isMenuItem");
        QTest::addColumn<QString>("dialog");  // title of the dialog that is cancelled, or empty
        QTest::addColumn<QStringList>("rows");
        // The test adds Aalst first and leaves Genk typed in the edit box. Adding therefore gives
        // two rows, emptying gives none, and a cancelled dialog leaves Aalst alone.
        QTest::newRow("Add button") << "Add" << false << "" << QStringList{"Aalst", "Genk"};
        QTest::newRow("Add1 item") << "Add1" << true << "" << QStringList{"Aalst", "Genk"};
        QTest::newRow("Delete All button") << "Empty" << false << "" << QStringList{};
        QTest::newRow("Deleteall1 item") << "Deleteall1" << true << "" << QStringList{};
        QTest::newRow("Save button, cancelled") << "Save" << false << kSaveTitle << QStringList{"Aalst"};
        QTest::newRow("Save1 item, cancelled") << "Save1" << true << kSaveTitle << QStringList{"Aalst"};
        QTest::newRow("Open button, cancelled") << "Open" << false << kOpenTitle << QStringList{"Aalst"};
        QTest::newRow("Open1 item, cancelled") << "Open1" << true << kOpenTitle << QStringList{"Aalst"};
    }
    void buttonsAndMenuItemsShareHandlers()
    {
        QFETCH(QString, control);
        QFETCH(bool, isMenuItem);
        QFETCH(QString, dialog);
        QFETCH(QStringList, rows);
        typeAndAdd(QStringLiteral("Aalst"));
        edit()->setText(QStringLiteral("Genk"));
        // Queued only where a dialog is expected, since an unused answer would make cleanup()
        // fail.
        if (!dialog.isEmpty())
            asker_->answerFile(std::nullopt);
        if (isMenuItem)
            action(control)->trigger();
        else
            button(control)->click();
        QCOMPARE(rowTexts(), rows);
        QStringList asked;
        for (const auto& r : asker_->fileRequests)
            asked << r.title;
        // Compares whole lists, so a second dialog or one with the wrong title fails as well.
        QCOMPARE(asked, dialog.isEmpty() ? QStringList{} : QStringList{dialog});
        QCOMPARE(currentFile(), QString("<void>"));
        // The folder must still be empty: a cancelled save may not leave even an empty file
        // behind.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
        QVERIFY(asker_->boxRequests.empty());
    }

    void typedRowsAreAddedAndSavedUnchanged_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QByteArrayList>("rows");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("same name twice") << QStringList{"Club Brugge", "Club Brugge"}
                                         << QByteArrayList{"Club Brugge", "Club Brugge"}
                                         << QByteArray("Club Brugge\r\nClub Brugge\r\n");
        // An empty edit box still adds a row, and the file then holds nothing but its line end.
        QTest::newRow("empty name") << QStringList{""} << QByteArrayList{""} << QByteArray("\r\n");
        QTest::newRow("blanks belong to the name")
            << QStringList{"  Genk "} << QByteArrayList{"  Genk "} << QByteArray("  Genk \r\n");
        // The bytes c3 a8 are the one letter "è", so this name has five characters but takes six
        // bytes, both in the list and in the file.
        QTest::newRow("typed accent as UTF-8") << QStringList{QString::fromUtf8("Li\xc3\xa8ge")}
                                               << QByteArrayList{"Li\xc3\xa8ge"} << QByteArray("Li\xc3\xa8ge\r\n");
        QTest::newRow("in the order added, not sorted")
            << QStringList{"Zulte", "anderlecht", "Beveren"} << QByteArrayList{"Zulte", "anderlecht", "Beveren"}
            << QByteArray("Zulte\r\nanderlecht\r\nBeveren\r\n");
        // Saving an empty list must still create a file. An absent one would read back as
        // <missing> and not as empty.
        QTest::newRow("nothing added") << QStringList{} << QByteArrayList{} << QByteArray("");
    }
    void typedRowsAreAddedAndSavedUnchanged()
    {
        QFETCH(QStringList, typed);
        QFETCH(QByteArrayList, rows);
        QFETCH(QByteArray, file);
        for (const QString& text : typed) {
            edit()->setText(text);
            // click() does not move the focus by itself, so the check below shows that the handler
            // leaves it in the edit box, ready for the next name.
            edit()->setFocus();
            button(QStringLiteral("Add"))->click();
            // The typed text is not cleared, which is why the same name can be added twice in a
            // row.
            QCOMPARE(edit()->text(), text);
            QCOMPARE(form_->focusWidget(), edit());
        }
        QCOMPARE(rowBytes(), rows);
        asker_->answerFile(path("out.lea"));
        button(QStringLiteral("Save"))->click();
        QCOMPARE(readFile(path("out.lea")), file);
        QCOMPARE(currentFile(), path("out.lea"));
        // Saving must not sort, trim or otherwise change the rows in the editor.
        QCOMPARE(rowBytes(), rows);
        QVERIFY(asker_->boxRequests.empty());
    }

    void openShowsFileOrderAndFullName()
    {
        // This row must be gone after opening: a file replaces the list and is not added to it.
        typeAndAdd(QStringLiteral("old row"));
        writeFile("league.lea", "Zulte\r\nAnderlecht\r\nbeveren\r\n");
        openFile(path("league.lea"));
        // The order is that of the file. Sorted, Anderlecht would come before Zulte.
        QCOMPARE(rowTexts(), (QStringList{"Zulte", "Anderlecht", "beveren"}));
        QCOMPARE(currentFile(), path("league.lea"));
        auto* label = child<QLabel>(QStringLiteral("Label2"));
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        QVERIFY(asker_->boxRequests.empty());
    }

    void saveNameGetsTheDefaultExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // An extension is added only where the name has none. "mine" becomes mine.lea, while
        // mine.txt stays as it is.
        QTest::newRow("no extension") << "mine"
                                      << "mine.lea";
        QTest::newRow("blank in the name") << "my league"
                                           << "my league.lea";
        QTest::newRow("own extension kept") << "mine.lea"
                                            << "mine.lea";
        QTest::newRow("other extension kept") << "mine.txt"
                                              << "mine.txt";
        QTest::newRow("trailing dot") << "dot."
                                      << "dot.lea";
        // All the dots at the end go before the extension is added, so "dot..." gives dot.lea and
        // not dot....lea.
        QTest::newRow("trailing dots") << "dot..."
                                       << "dot.lea";
        // The dot inside does not count as an extension here, because the name ends in a dot:
        // "my.league." loses that last dot and gets .lea.
        QTest::newRow("dot inside, none at the end") << "my.league."
                                                     << "my.league.lea";
    }
    void saveNameGetsTheDefaultExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        typeAndAdd(QStringLiteral("Eupen"));
        asker_->answerFile(path(typed));
        button(QStringLiteral("Save"))->click();
        // Lists every file in the folder, so one written under the name as typed would show up
        // too.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{written});
        QCOMPARE(readFile(path(written)), QByteArray("Eupen\r\n"));
        // The label shows the name really written, with the extension added.
        QCOMPARE(currentFile(), path(written));
    }

    // The changes that move no focus are told to assistive technology: a
    // club added, the list emptied, the file saved to or opened.
    void listChangesAreAnnounced()
    {
        // Looks the announcer up at each call and returns the text it holds at that moment.
        const auto said = [this] { return child<toolkit::Announcer>(QStringLiteral("announcer"))->text(); };
        typeAndAdd(QStringLiteral("Racing Mechelen"));
        // Rows are counted from 1 here, although the list itself counts from 0.
        QCOMPARE(said(), QString("Racing Mechelen added as row 1"));
        typeAndAdd(QStringLiteral("Bravo FC"));
        QCOMPARE(said(), QString("Bravo FC added as row 2"));
        asker_->answerFile(path("bravo.lea"));
        button(QStringLiteral("Save"))->click();
        QCOMPARE(said(), "Current file : " + path("bravo.lea"));
        // Emptying comes between the two identical file messages, so the last check cannot pass on
        // the text left over from saving.
        button(QStringLiteral("Empty"))->click();
        QCOMPARE(said(), QString("League teams: empty"));
        openFile(path("bravo.lea"));
        QCOMPARE(said(), "Current file : " + path("bravo.lea"));
    }

    void deleteAllThenNoKeepsFileAndEmptyList()
    {
        const QByteArray content("Antwerp\r\nGent\r\n");
        writeFile("league.lea", content);
        openFile(path("league.lea"));
        // Typed but never added, to see further down whether the edit box keeps its text while the
        // form is hidden.
        edit()->setText(QStringLiteral("Seraing"));
        button(QStringLiteral("Empty"))->click();
        QCOMPARE(rowTexts(), QStringList{});
        // Emptying the list does not let go of the file: it is still the current one.
        QCOMPARE(currentFile(), path("league.lea"));

        // Must be queued before close(), which asks the question before it returns.
        asker_->answerBox(BoxAnswer::No);
        form_->close();
        QVERIFY(!form_->isVisible());
        QCOMPARE(asker_->boxRequests.size(), std::size_t(1));
        const toolkit::BoxRequest& box = asker_->boxRequests.front();
        QCOMPARE(box.kind, BoxKind::Confirmation);
        QCOMPARE(box.caption, QString("Confirm"));
        QCOMPARE(box.text, kQuestion);
        QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::BoxButton::Yes | toolkit::BoxButton::No));
        // The file still holds both clubs although the list is empty, so neither emptying nor
        // answering No writes to it.
        QCOMPARE(readFile(path("league.lea")), content);

        // Only hidden: everything is still there when it shows again.
        form_->show();
        QCOMPARE(rowTexts(), QStringList{});
        QCOMPARE(edit()->text(), QString("Seraing"));
        QCOMPARE(currentFile(), path("league.lea"));
        // Adding to the emptied list gives Lommel alone, so the two old rows were really removed
        // and do not come back.
        typeAndAdd(QStringLiteral("Lommel"));
        // The second closing asks again and needs an answer of its own.
        asker_->answerBox(BoxAnswer::No);
        form_->close();
        form_->show();
        QCOMPARE(rowTexts(), QStringList{"Lommel"});
    }

    void yesThenCancelWritesNothingAndCloses()
    {
        typeAndAdd(QStringLiteral("Lierse"));
        // Yes leads on to the save dialog within the same close(), so both answers are queued
        // beforehand, one for the box and one for the dialog.
        asker_->answerBox(BoxAnswer::Yes);
        asker_->answerFile(std::nullopt);
        form_->close();
        // Cancelling the save dialog does not call off the closing: the window goes and the row
        // stays unsaved.
        QVERIFY(!form_->isVisible());
        QCOMPARE(asker_->fileRequests.size(), std::size_t(1));
        QCOMPARE(asker_->fileRequests.front().title, kSaveTitle);
        QCOMPARE(QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
        QCOMPARE(currentFile(), QString("<void>"));
    }

    void yesThenNameSavesButKeepsTheCurrentFile()
    {
        writeFile("league.lea", "Antwerp\r\n");
        openFile(path("league.lea"));
        typeAndAdd(QStringLiteral("Gent"));
        asker_->answerBox(BoxAnswer::Yes);
        // Given without an extension, to show that saving on closing adds .lea just as the Save
        // button does.
        asker_->answerFile(path("closing"));
        form_->close();
        QVERIFY(!form_->isVisible());
        QCOMPARE(readFile(path("closing.lea")), QByteArray("Antwerp\r\nGent\r\n"));
        // The Save button would make closing.lea the current file. Saving on closing writes the
        // same rows but leaves league.lea on the label.
        QCOMPARE(currentFile(), path("league.lea"));

        // The same save dialog serves the Save button.
        form_->show();
        asker_->answerFile(std::nullopt);
        button(QStringLiteral("Save"))->click();
        // back() is the request made by this click. It proposes the full name written on closing,
        // extension included, so the dialog remembers the file across hiding and showing.
        QCOMPARE(asker_->fileRequests.back().fileName, path("closing.lea"));
    }

    void unreadableOpenChangesNothingSilently_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dropped");
        // Each of the three bad files is tried both ways, which gives six rows whose names end in
        // the way used.
        for (const bool dropped : {false, true}) {
            const char* how = dropped ? "dropped" : "opened";
            // No file of this name is ever written, so opening it must fail.
            QTest::addRow("missing file, %s", how) << "missing.lea" << dropped;
            QTest::addRow("a folder, %s", how) << "folder.lea" << dropped;
            QTest::addRow("name over 4095 bytes, %s", how) << "long.lea" << dropped;
        }
    }
    void unreadableOpenChangesNothingSilently()
    {
        QFETCH(QString, name);
        QFETCH(bool, dropped);
        // The folder's name ends in .lea, so the name alone does not give it away.
        QVERIFY(QDir(dir_->path()).mkdir("folder.lea"));
        // The second line is 4096 bytes, one over the limit. The short line before it is valid, so
        // a reader that kept what it had read so far would show "Ok" in the list.
        writeFile("long.lea", "Ok\r\n" + QByteArray(4096, 'x') + "\r\n");
        writeFile("good.lea", "Kortrijk\r\nMechelen\r\n");
        openFile(path("good.lea"));
        // A row that is in no file. If the failed attempt emptied the list or loaded good.lea
        // again, Mol would be missing.
        typeAndAdd(QStringLiteral("Mol"));

        if (dropped)
            dropFile(name);  // taken: whether it can be read shows only on the drop
        else
            openFile(path(name));
        QCOMPARE(rowTexts(), (QStringList{"Kortrijk", "Mechelen", "Mol"}));
        QCOMPARE(currentFile(), path("good.lea"));
        // The failure is silent: the user gets no message, and the list and file name simply stay
        // as they were.
        QVERIFY(asker_->boxRequests.empty());
    }
};

QTEST_MAIN(ChangeHandlersTest)
#include "change_handlers_test.moc"
