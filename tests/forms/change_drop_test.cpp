// SPDX-License-Identifier: GPL-3.0-or-later
// The league editor: a dropped league file.
#include "change_fixture.h"

// Checks what the league editor does with things dragged onto it. A single file with the league
// extension opens as through the Open button, wherever on the form it lands; other files and
// addresses are refused, and plain text still goes to the edit box. The tests build mime data with
// the fixture's helpers, send it through a simulated drag, and then compare the resulting drop
// action, the rows and the current file name. The scripted asker shows that a drop opens no dialog
// of its own.
class ChangeDropTest : public ChangeFixture {
    Q_OBJECT

private slots:
    // --- dropping a league file -----------------------------------------

    void droppedFileOpensLikeOpen_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("file");
        QTest::addColumn<Qt::KeyboardModifiers>("keys");
        QTest::newRow("on the window") << "changeform"
                                       << "league.lea" << Qt::KeyboardModifiers();
        QTest::newRow("on the list") << "Nieuwlist"
                                     << "league.lea" << Qt::KeyboardModifiers();
        QTest::newRow("on a button") << "Save"
                                     << "league.lea" << Qt::KeyboardModifiers();
        QTest::newRow("on the edit box") << "Edit1"
                                         << "league.lea" << Qt::KeyboardModifiers();
        QTest::newRow("upper-case extension") << "changeform"
                                              << "LEAGUE.LEA" << Qt::KeyboardModifiers();
        QTest::newRow("blank in the name") << "changeform"
                                           << "my league.Lea" << Qt::KeyboardModifiers();
        // Shift asks the file manager for a move; the file must stay where it is.
        QTest::newRow("Shift held, still a copy") << "changeform"
                                                  << "league.lea" << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }
    void droppedFileOpensLikeOpen()
    {
        QFETCH(QString, target);
        QFETCH(QString, file);
        QFETCH(Qt::KeyboardModifiers, keys);
        // The form is not its own child, so its name is handled apart from the lookup.
        QWidget* receiver = target == "changeform" ? form_.get() : child<QWidget>(target);
        // A scroll area such as the list gets its drag events on the viewport, so the drag has to
        // be aimed there.
        if (auto* view = qobject_cast<QAbstractScrollArea*>(receiver))
            receiver = view->viewport();
        // Leaves a row in the list and the same text in the edit box. The row must be replaced by
        // the file's rows, while the text must survive the drop.
        typeAndAdd(QStringLiteral("old row"));
        writeFile(file, "Zulte\r\nAnderlecht\r\nbeveren\r\n");

        // A file manager also offers the name as text; the edit box must not take it.
        const auto mime = filesMime({file});
        mime->setText(path(file));
        // Both actions are offered, but the answer must be a copy. A file manager told that a move
        // took place could remove the source file.
        QCOMPARE(dragAndDrop(receiver, *mime, Qt::CopyAction | Qt::MoveAction, keys), Qt::CopyAction);
        QCOMPARE(rowTexts(), (QStringList{"Zulte", "Anderlecht", "beveren"}));
        QCOMPARE(currentFile(), path(file));
        QCOMPARE(edit()->text(), QString("old row"));
        auto* label = child<QLabel>(QStringLiteral("Label2"));
        // Measures the text as shown, which may be the shortened form of the name, so the label
        // must have grown to fit it.
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        QCOMPARE(readFile(path(file)), QByteArray("Zulte\r\nAnderlecht\r\nbeveren\r\n"));
        QVERIFY(asker_->fileRequests.empty());
        QVERIFY(asker_->boxRequests.empty());
    }

    // A dropped file is not a name accepted in a dialog: neither dialog
    // opens with it afterwards.
    void dropLeavesTheDialogsAlone()
    {
        writeFile("opened.lea", "Aalst\r\n");
        writeFile("dropped.lea", "Genk\r\n");
        openFile(path("opened.lea"));
        dropFile("dropped.lea");
        QCOMPARE(currentFile(), path("dropped.lea"));
        // One answer is queued before each click, and nullopt stands for a cancelled dialog. That
        // way only the proposed file name is recorded and nothing is opened or saved.
        asker_->answerFile(std::nullopt);
        button(QStringLiteral("Open"))->click();
        asker_->answerFile(std::nullopt);
        button(QStringLiteral("Save"))->click();
        // Request 0 comes from openFile(), 1 from the Open button and 2 from the Save button. The
        // drop adds none.
        QCOMPARE(asker_->fileRequests.size(), std::size_t(3));
        // Open proposes the name last accepted in its own dialog, opened.lea, although dropped.lea
        // is the current file. Save has accepted no name yet and proposes none.
        QCOMPARE(asker_->fileRequests[1].fileName, path("opened.lea"));
        QCOMPARE(asker_->fileRequests[2].fileName, QString());
        QCOMPARE(rowTexts(), QStringList{"Genk"});
    }

    void dragIsRefused_data()
    {
        QTest::addColumn<QStringList>("files");  // in the temporary folder
        QTest::addColumn<QString>("url");        // instead of files, when set
        QTest::addColumn<Qt::DropActions>("actions");
        const Qt::DropActions any = Qt::CopyAction | Qt::MoveAction;
        // Each file here would be taken alone; it is the number that rules them out.
        QTest::newRow("two league files") << QStringList{"a.lea", "b.lea"} << "" << any;
        QTest::newRow("a league and a text file") << QStringList{"a.lea", "b.txt"} << "" << any;
        QTest::newRow("a text file") << QStringList{"a.txt"} << "" << any;
        // Only the end of the name counts: a.lea.txt ends in .txt, and a.leag in the next row goes
        // on after the three letters.
        QTest::newRow("extension only inside") << QStringList{"a.lea.txt"} << "" << any;
        QTest::newRow("longer extension") << QStringList{"a.leag"} << "" << any;
        QTest::newRow("no file at all") << QStringList{} << "" << any;
        QTest::newRow("a web address") << QStringList{} << "https://example.org/a.lea" << any;
        // The file itself would do, but the source does not allow the copy that the form insists
        // on.
        QTest::newRow("only a move offered") << QStringList{"a.lea"} << "" << Qt::DropActions(Qt::MoveAction);
    }
    void dragIsRefused()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, url);
        QFETCH(Qt::DropActions, actions);
        // The files really exist, so a refusal cannot come from a missing file.
        for (const QString& name : files)
            writeFile(name, "Dropped\r\n");
        auto mime = filesMime(files);
        // Replaces the empty list of addresses with the web address. Its path ends in .lea, so the
        // extension alone must not be enough.
        if (!url.isEmpty())
            mime->setUrls({QUrl(url)});
        // Text is offered as well, and must not make the form or the list accept the drag.
        mime->setText(QStringLiteral("Dropped"));
        typeAndAdd(QStringLiteral("Kept"));

        QCOMPARE(dragAndDrop(form_.get(), *mime, actions), Qt::IgnoreAction);
        QCOMPARE(dragAndDrop(list()->viewport(), *mime, actions), Qt::IgnoreAction);
        // A drop that comes anyway is refused as well.
        QDropEvent drop(QPointF(10, 10), actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form_.get(), &drop);
        QVERIFY(!drop.isAccepted());
        QCOMPARE(rowTexts(), QStringList{"Kept"});
        // The label reads <void> as long as no file has been opened or saved.
        QCOMPARE(currentFile(), QString("<void>"));
    }

    // Dragged text still lands in the edit box.
    void textDropStaysWithTheEditBox()
    {
        // Carries text and no address, so it must pass by the handling of league files.
        QMimeData mime;
        mime.setText(QStringLiteral("Lokeren"));
        edit()->clear();
        // Copy or move will do here; what matters is that the edit box took the text.
        QVERIFY(dragAndDrop(edit(), mime) != Qt::IgnoreAction);
        QCOMPARE(edit()->text(), QString("Lokeren"));
        QCOMPARE(rowTexts(), QStringList{});
        QCOMPARE(currentFile(), QString("<void>"));
    }
};

QTEST_MAIN(ChangeDropTest)
#include "change_drop_test.moc"
