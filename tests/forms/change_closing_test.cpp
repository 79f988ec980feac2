// SPDX-License-Identifier: GPL-3.0-or-later
// The league editor's question on closing.
#include "change_fixture.h"

// Checks that the league editor asks its save question whichever way it is closed, and that
// answering No, or closing the box itself, still lets the window go. The table-driven test runs
// the fixture's form modally and takes its answers from the scripted asker. The other test builds
// a second editor on a real QtAsker and works the message box that appears, so it needs no
// scripted answers.
class ChangeClosingTest : public ChangeFixture {
    Q_OBJECT

private slots:
    // --- closing --------------------------------------------------------

    void questionComesOnEveryClosing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<BoxAnswer>("answer");
        QTest::newRow("Close button, No") << "BitBtn1" << BoxAnswer::No;
        QTest::newRow("close control, No") << "close" << BoxAnswer::No;
        QTest::newRow("reject, No") << "reject" << BoxAnswer::No;
        QTest::newRow("Close button, box closed") << "BitBtn1" << BoxAnswer::Cancel;
        QTest::newRow("close control, box closed") << "close" << BoxAnswer::Cancel;
    }
    void questionComesOnEveryClosing()
    {
        QFETCH(QString, how);
        QFETCH(BoxAnswer, answer);
        // init() has already shown the form. It must be hidden first, because a window takes on
        // modality only when it is shown anew, which exec() does.
        form_->hide();
        const auto act = [&] {
            if (how == "close")
                form_->close();
            else if (how == "reject")
                form_->reject();
            else
                button(how)->click();
        };
        // Twice: the question comes also when nothing changed since the last time.
        for (std::size_t round = 1; round <= 2; ++round) {
            asker_->answerBox(answer);
            QVERIFY2(execAndClose(act), "the window did not close");
            QVERIFY(!form_->isVisible());
            // The request list keeps growing, so one question per closing gives 1 entry after the
            // first round and 2 after the second.
            QCOMPARE(asker_->boxRequests.size(), round);
            QCOMPARE(asker_->boxRequests.back().text, kQuestion);
        }
        // Neither No nor a closed box may lead on to the save dialog.
        QVERIFY(asker_->fileRequests.empty());
    }

    void realConfirmationBox()
    {
        toolkit::QtAsker real;
        Tchangeform editor(real);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        QString caption, text;
        QStringList buttons;
        bool seen = false;
        // Queued before close(), because close() does not return while the box is open. The lambda
        // runs inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            QWidget* box = nullptr;
            QTRY_VERIFY((box = QApplication::activeModalWidget()) && box->objectName() == "MessageBox");
            seen = true;
            caption = box->windowTitle();
            text = box->findChild<QLabel*>("message")->text();
            auto found = box->findChildren<QPushButton*>();
            // findChildren() follows the object tree, not the screen, so the buttons are sorted by
            // x to compare them from left to right.
            std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
            for (auto* b : found)
                buttons << b->text();
            // This click ends the box and lets the close() below return.
            box->findChild<QPushButton*>("no")->click();
        });
        editor.close();
        QVERIFY(seen);
        QCOMPARE(caption, QString("Confirm"));
        QCOMPARE(text, kQuestion);
        QCOMPARE(buttons, (QStringList{"&Yes", "&No"}));
        QVERIFY(!editor.isVisible());
    }
};

QTEST_MAIN(ChangeClosingTest)
#include "change_closing_test.moc"
