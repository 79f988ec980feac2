// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: a dropped league file and the windows it opens.
#include "hoofd_fixture.h"

// Runs the main window against league files written to a temporary folder, with scripted answers
// standing in for its dialogs and message boxes. The drop tests load the default league first,
// drop files on the window or on a control in it, and then read the lists, counts and results to
// see what changed. The other tests trigger buttons and menu items and check which box or window
// comes up. Answers are queued in asker_ before the action that asks for them, and the requests it
// records show what was asked, or that nothing was.
class HoofdWindowsTest : public HoofdFixture {
    Q_OBJECT

private slots:
    // ---- dropping a league file ---------------------------------------

    void droppedLeagueLoadsAsLoadDoes_data()
    {
        // Each target is the object name of the widget that gets the drop; "Main" stands for the
        // window itself, which is not among its own children.
        QTest::addColumn<QString>("target");
        QTest::newRow("the window") << "Main";
        QTest::newRow("the results column") << "Bevel1";
        QTest::newRow("the selected list") << "SelectedList";
        QTest::newRow("the available list") << "AvailableList";
        QTest::newRow("the Pick button") << "Pick";
    }
    void droppedLeagueLoadsAsLoadDoes()
    {
        QFETCH(QString, target);
        writeLeague(kDefaultLeague, kTen);
        writeLeague("opened.lea", {"x", "y"});
        // The upper-case extension and the mixed-case team names check that neither the file
        // filter nor the sorting depends on case.
        writeLeague("Dropped.LEA", {"Twee", "een", "Drie"});
        auto main = makeMain();
        asker_.answerFile(path("opened.lea"));
        child<QPushButton>(*main, "LoadBut")->click();
        pick(*main, 2, 5);
        const QStringList drawn = results(*main);
        // With no team chosen, Pick is disabled and the selected list is empty before the drop, so
        // the three teams found there later can only come from the dropped file.
        chooseTeams(*main, {});

        QWidget* receiver = target == "Main" ? main.get() : child(*main, qPrintable(target));
        // A scroll area receives drag and drop events through its viewport, so the event has to go
        // there and not to the list itself.
        if (auto* view = qobject_cast<QAbstractScrollArea*>(receiver))
            receiver = view->viewport();
        QCOMPARE(filedrag::dragAndDrop(receiver, *filesMime({"Dropped.LEA"})), Qt::CopyAction);
        // Sorted without regard to case: by character code "een" would come last, after "Twee".
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")), (QStringList{"Drie", "een", "Twee"}));
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), (QStringList{"Drie", "een", "Twee"}));
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("3"));
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("3"));
        // Like a load, it leaves the results, the players and Pick alone.
        QCOMPARE(results(*main), drawn);
        QVERIFY(!child<QPushButton>(*main, "Pick")->isEnabled());
        QCOMPARE(child<QSlider>(*main, "Playersbar")->value(), 2);
        // The open dialog still opens with the file last chosen in it.
        asker_.answerFile(std::nullopt);
        child<QPushButton>(*main, "LoadBut")->click();
        // The drop came after opened.lea was chosen, yet the dialog does not offer Dropped.LEA, so
        // a drop leaves the remembered file alone.
        QCOMPARE(asker_.fileRequests.back().fileName, path("opened.lea"));
        QVERIFY(asker_.boxRequests.empty());
    }

    // Acceptance goes by the name alone, so all three drops report a copy; the failure shows only
    // in the lists staying as they were, with no message box.
    void droppedLeagueThatCannotBeLoadedIsSilent()
    {
        writeLeague(kDefaultLeague, kTen);
        QVERIFY(QDir(dir_->path()).mkdir("folder.lea"));
        QFile tooLong(path("long.lea"));
        QVERIFY(tooLong.open(QIODevice::WriteOnly));
        // The first line is a valid team and the second is 5000 characters long. The whole file is
        // refused: Genk must not turn up in the lists.
        tooLong.write("Genk\r\n" + QByteArray(5000, 'x') + "\r\n");
        tooLong.close();
        auto main = makeMain();
        // One chosen team out of ten differs from what a load leaves, which is every team
        // selected, so even a reload of the same league would be noticed.
        chooseTeams(*main, {0});
        for (const char* name : {"missing.lea", "folder.lea", "long.lea"})
            QCOMPARE(filedrag::dragAndDrop(main.get(), *filesMime({name})), Qt::CopyAction);
        QVERIFY(asker_.boxRequests.empty());
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "AvailableList")).size(), 10);
        QCOMPARE(rowsOf(child<toolkit::ListBox>(*main, "SelectedList")), QStringList{"Aalst"});
        QCOMPARE(child<QLabel>(*main, "SeAantal")->text(), QString("1"));
    }

    void dragThatIsNotOneLeagueFileIsRefused_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("url");  // instead of files, when set
        QTest::addColumn<int>("actions");
        const int any = Qt::CopyAction | Qt::MoveAction;
        QTest::newRow("two league files") << QStringList{"a.lea", "b.lea"} << "" << any;
        QTest::newRow("a text file") << QStringList{"a.txt"} << "" << any;
        QTest::newRow("extension only inside") << QStringList{"a.lea.txt"} << "" << any;
        QTest::newRow("no file at all") << QStringList{} << "" << any;
        QTest::newRow("a web address") << QStringList{} << "https://example.org/a.lea" << any;
        // The name is one that would be accepted; only the missing copy action makes the window
        // refuse it.
        QTest::newRow("only a move offered") << QStringList{"a.lea"} << "" << int(Qt::MoveAction);
    }
    void dragThatIsNotOneLeagueFileIsRefused()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, url);
        QFETCH(int, actions);
        writeLeague(kDefaultLeague, kTen);
        // The files really exist and can be read, so a refusal cannot be put down to a failed
        // load.
        for (const QString& name : files)
            writeLeague(name, {"Dropped"});
        auto mime = filesMime(files);
        if (!url.isEmpty())
            mime->setUrls({QUrl(url)});
        auto main = makeMain();
        QCOMPARE(filedrag::dragAndDrop(main.get(), *mime, Qt::DropActions(actions)), Qt::IgnoreAction);
        // Sent without a drag entering first, so the drop handler has to refuse by itself and not
        // rely on the earlier refusal.
        QDropEvent drop(QPointF(10, 10), Qt::DropActions(actions), mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main.get(), &drop);
        QVERIFY(!drop.isAccepted());
        // A load of any of these files would have left one team, "Dropped", in place of ten.
        QCOMPARE(child<QLabel>(*main, "AvAantal")->text(), QString("10"));
    }

    // ---- the other windows --------------------------------------------

    void aboutBoxNamesTheVersion()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        asker_.answerBox(toolkit::BoxAnswer::Ok);
        main->findChild<QAction*>("About1")->trigger();
        QCOMPARE(asker_.boxRequests.size(), std::size_t(1));
        const toolkit::BoxRequest& box = asker_.boxRequests[0];
        QCOMPARE(box.kind, toolkit::BoxKind::Information);
        QCOMPARE(box.caption, QString("Information"));
        QCOMPARE(box.text, QString("Veldor Teampicker v2.12    Veldor Team Picker"));
        QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::BoxButton::Ok));
    }

    void buttonsAndMenuItemsOpenTheirWindow_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("asksOnClose");  // the editor asks whether to save
        QTest::newRow("Helpbut") << "Helpbut"
                                 << "THelp" << false;
        QTest::newRow("Info > Help") << "Help1"
                                     << "THelp" << false;
        QTest::newRow("Infobut") << "Infobut"
                                 << "TInfoform" << false;
        QTest::newRow("Info > Coming Soon") << "ComingSoon1"
                                            << "TInfoform" << false;
        QTest::newRow("League > Change/Create") << "ChangeCreate1"
                                                << "Tchangeform" << true;
    }
    void buttonsAndMenuItemsOpenTheirWindow()
    {
        QFETCH(QString, control);
        QFETCH(QString, window);
        QFETCH(bool, asksOnClose);
        writeLeague(kDefaultLeague, kTen);
        QFile readme(path("readme.txt"));
        QVERIFY(readme.open(QIODevice::WriteOnly));
        readme.write("help\r\n");
        readme.close();
        auto main = makeMain();
        auto activate = [&] {
            // Menu rows such as "Help1" name a QAction; a name with no action, such as "Helpbut",
            // is taken as a button.
            if (auto* action = main->findChild<QAction*>(control))
                action->trigger();
            else
                child<QPushButton>(*main, qPrintable(control))->click();
        };
        activate();  // nothing attached: nothing opens

        THelp help(asker_);
        TInfoform info;
        Tchangeform change(asker_);
        main->attach(&help, &info, &change);
        if (asksOnClose)
            asker_.answerBox(toolkit::BoxAnswer::No);
        QString opened;
        // Set up before activate(), because a modal window keeps that call from returning until it
        // closes. The callback runs in the window's own event loop, notes its class and rejects
        // it, after which activate() returns and the name can be compared.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            opened = QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        });
        activate();
        QCOMPARE(opened, window);
    }

    void closeButtonClosesTheWindow()
    {
        writeLeague(kDefaultLeague, kTen);
        auto main = makeMain();
        main->show();
        // The window must have been on screen first, or the check that it is hidden would pass
        // without the click.
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        child<QPushButton>(*main, "BitBtn2")->click();
        QVERIFY(!main->isVisible());
    }
};

QTEST_MAIN(HoofdWindowsTest)
#include "hoofd_windows_test.moc"
