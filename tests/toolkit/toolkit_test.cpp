// SPDX-License-Identifier: GPL-3.0-or-later
#include "league/collation.h"
#include "league/teamlist.h"
#include "support/scriptedasker.h"
#include "support/teamlists.h"
#include "toolkit/controls/listbox.h"
#include "toolkit/controls/picturebutton.h"
#include "toolkit/desktop/filedrop.h"
#include "toolkit/guard.h"
#include "toolkit/questions/filedialog.h"
#include "toolkit/questions/messagebox.h"
#include "toolkit/questions/qtasker.h"
#include "toolkit/textcodec.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace toolkit;

// The data tables below use these two types as columns, and QTest::addColumn and QFETCH identify a
// column's type through Qt's meta-type system.
Q_DECLARE_METATYPE(toolkit::BoxButtons)
Q_DECLARE_METATYPE(toolkit::BoxAnswer)

class ToolkitTest : public QObject {
    Q_OBJECT

private:
    // Runs `act` on the box once it is up, then returns the box's answer.
    static BoxAnswer runBox(const BoxRequest& request, std::function<void(MessageBox*)> act)
    {
        MessageBox box(request);
        bool seen = false;
        // Queued before run(), which does not return until the box is answered: the timer can only
        // fire once an event loop turns. The wait inside covers a timer that fires before the box
        // is on screen. The act has to end the box, or run() never comes back.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(box.isVisible());
            seen = true;
            act(&box);
        });
        const BoxAnswer answer = box.run();
        // QVERIFY fails with a bare return, which a function returning BoxAnswer cannot hold, so
        // it gets a void lambda of its own. The failure is recorded and the answer is still
        // returned.
        [&] { QVERIFY(seen); }();
        return answer;
    }

    static QStringList buttonsLeftToRight(const MessageBox& box)
    {
        auto buttons = box.findChildren<QPushButton*>();
        // findChildren gives the buttons in the order of the object tree, which need not be the
        // order on screen, so they are sorted by x. The positions only mean something once the box
        // is laid out; the caller shows it first.
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        QStringList texts;
        for (auto* b : buttons)
            texts << b->text();
        return texts;
    }

private slots:
    void initTestCase()
    {
        // The guard test below expects this title as its box's caption, and the rename test starts
        // from it and puts it back.
        setApplicationTitle(QStringLiteral("Veldor Team Picker"));
        // As the program does: the real file dialogs below store nothing.
        storeNoDialogSettings();
    }

    void boxButtonsStandInFixedOrder_data()
    {
        QTest::addColumn<BoxButtons>("buttons");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("yes no") << BoxButtons(BoxButton::Yes | BoxButton::No) << QStringList{"&Yes", "&No"};
        // The cast matters: a row's value must have exactly the column's type, and a lone
        // BoxButton::Ok is the enum, not the flag set.
        QTest::newRow("ok") << BoxButtons(BoxButton::Ok) << QStringList{"OK"};
        // The flags are named here in another order than expected. A flag set keeps no order, so
        // the left-to-right order has to come from the box.
        QTest::newRow("all three") << BoxButtons(BoxButton::Ok | BoxButton::No | BoxButton::Yes)
                                   << QStringList{"&Yes", "&No", "OK"};
    }
    void boxButtonsStandInFixedOrder()
    {
        QFETCH(BoxButtons, buttons);
        QFETCH(QStringList, expected);
        MessageBox box(BoxRequest{BoxKind::Confirmation, captionFor(BoxKind::Confirmation), "Sure?", buttons});
        box.adjustSize();
        box.show();
        QCOMPARE(buttonsLeftToRight(box), expected);
        // Centred: the gaps left of the first and right of the last button match.
        auto buttonsHere = box.findChildren<QPushButton*>();
        // Both start at the opposite extreme, so the first button replaces them whatever its
        // place.
        int left = box.width(), right = 0;
        for (auto* b : buttonsHere) {
            left = std::min(left, b->x());
            right = std::max(right, b->x() + b->width());
        }
        // One pixel of slack is for a remainder that cannot be halved: buttons spanning 50 to 150
        // in a box 201 wide leave 50 on the left and 51 on the right.
        QVERIFY(qAbs(left - (box.width() - right)) <= 1);
    }

    void boxKindsHaveTheirCaptions()
    {
        QCOMPARE(captionFor(BoxKind::Information), QString("Information"));
        QCOMPARE(captionFor(BoxKind::Error), QString("Error"));
        QCOMPARE(captionFor(BoxKind::Confirmation), QString("Confirm"));
        MessageBox box(BoxRequest{BoxKind::Error, "Error", "Can't open readme.txt", BoxButton::Ok});
        QCOMPARE(box.windowTitle(), QString("Error"));
        // The icon and the message are found by object name, here and in the wrapping test.
        // Renaming either child in the box makes findChild return null, and these lines would then
        // dereference it.
        QVERIFY(!box.findChild<QLabel*>("icon")->pixmap().isNull());
        QCOMPARE(box.findChild<QLabel*>("message")->text(), QString("Can't open readme.txt"));
        // Under QLabel's default, AutoText, a message holding a file name that looks like HTML
        // would be rendered as markup instead of shown as written.
        QCOMPARE(box.findChild<QLabel*>("message")->textFormat(), Qt::PlainText);
    }

    // A message wider than half the screen wraps: between words, and inside a
    // word that is longer than a line. Every character is drawn inside the box:
    // the message holds as much ink as the whole text drawn on one line.
    void longMessagesWrapInsideTheBox_data()
    {
        QTest::addColumn<QString>("text");
        QString name = "/home/player/leagues/";
        // The path starts at 21 characters and grows by 36 a round, reaching 309 after eight
        // rounds, then is cut to 300. It holds no space, so only a break inside the word can wrap
        // it.
        while (name.size() < 300)
            name += "abcdefghijklmnopqrstuvwxyz0123456789";
        name.truncate(300);
        QTest::newRow("300-character file name") << "Cannot open file " + name + ".";
        QString words;
        for (int i = 0; i < 60; ++i)
            words += QString("word%1 ").arg(i);
        QTest::newRow("many words") << words.trimmed();
        QTest::newRow("lines of their own") << QString("First line\nsecond line\n") + name;
    }
    void longMessagesWrapInsideTheBox()
    {
        QFETCH(QString, text);
        const int halfScreen = QGuiApplication::primaryScreen()->availableGeometry().width() / 2;
        runBox(BoxRequest{BoxKind::Error, "Error", text, BoxButton::Ok}, [&](MessageBox* box) {
            // A failed check returns from this lambda at once. The guard closes the box on that
            // path too; without it run() would go on waiting and the test would hang.
            auto close = qScopeGuard([box] { box->done(0); });
            auto* message = box->findChild<QLabel*>("message");
            QCOMPARE(message->text(), text);
            QVERIFY(message->width() <= halfScreen);
            QVERIFY(message->height() >= 3 * message->fontMetrics().height());
            // The label's corner is mapped into the box's coordinates, since the label's own
            // position is relative to its direct parent.
            QVERIFY(box->rect().contains(QRect(message->mapTo(box, QPoint(0, 0)), message->size())));

            const QColor background = message->palette().color(message->backgroundRole());
            // Ink is the sum of how much darker each pixel is than the background, in grey levels.
            // On a background of 240, a pixel of 40 adds 200 and a smoothed edge of 140 adds 100.
            // Lighter pixels count as 0, so the measure needs dark text on a lighter ground.
            auto ink = [&](const QImage& picture) {
                qint64 sum = 0;
                for (int y = 0; y < picture.height(); ++y)
                    for (int x = 0; x < picture.width(); ++x)
                        sum += std::max(0, qGray(background.rgb()) - qGray(picture.pixel(x, y)));
                return sum;
            };
            QString oneLine = text;
            // The reference is drawn as a single line, and a space adds no ink where the line
            // break was.
            oneLine.replace('\n', ' ');
            const QFontMetrics metrics(message->font());
            // The extra 20 and 10 pixels leave a margin of 10 at the left and 5 at the top,
            // matching the drawText position below, so that glyphs reaching past their advance are
            // not cut off.
            QImage whole(metrics.horizontalAdvance(oneLine) + 20, metrics.height() + 10, QImage::Format_RGB32);
            whole.fill(background);
            {
                // The painter lives in a block of its own so that it has finished with the image
                // before ink() reads it.
                QPainter painter(&whole);
                painter.setFont(message->font());
                painter.setPen(message->palette().color(message->foregroundRole()));
                painter.drawText(10, 5 + metrics.ascent(), oneLine);
            }
            const double drawn = double(ink(message->grab().toImage())) / double(ink(whole));
            // The 3% allows for small differences in glyph placement between the two drawings. In
            // the 318-character file name message it equals the ink of about nine average
            // characters, so losing a line of some dozens fails the test.
            QVERIFY2(drawn > 0.97 && drawn < 1.03, qPrintable(QString("%1 of the ink drawn").arg(drawn)));
        });
    }

    void keysAnswerAsTheDesktopDid_data()
    {
        QTest::addColumn<BoxButtons>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<BoxAnswer>("expected");
        QTest::newRow("yes/no: enter is yes")
            << BoxButtons(BoxButton::Yes | BoxButton::No) << int(Qt::Key_Return) << BoxAnswer::Yes;
        QTest::newRow("yes/no: escape is no")
            << BoxButtons(BoxButton::Yes | BoxButton::No) << int(Qt::Key_Escape) << BoxAnswer::No;
        QTest::newRow("ok: enter closes") << BoxButtons(BoxButton::Ok) << int(Qt::Key_Return) << BoxAnswer::Ok;
        // With OK as the only button, Escape answers Ok, not Cancel.
        QTest::newRow("ok: escape closes") << BoxButtons(BoxButton::Ok) << int(Qt::Key_Escape) << BoxAnswer::Ok;
    }
    void keysAnswerAsTheDesktopDid()
    {
        QFETCH(BoxButtons, buttons);
        QFETCH(int, key);
        QFETCH(BoxAnswer, expected);
        // The key is sent to the box itself and not to a button, so the box has to turn it into an
        // answer whichever child has the focus.
        const BoxAnswer answer = runBox(BoxRequest{BoxKind::Confirmation, "Confirm", "Save?", buttons},
                                        [key](MessageBox* box) { QTest::keyClick(box, Qt::Key(key)); });
        QCOMPARE(answer, expected);
    }

    void closeControlAnswersCancel()
    {
        // Closing the window is kept apart from Escape: the same yes/no box answers No to Escape
        // in the table above, but Cancel here.
        const BoxAnswer answer = runBox(BoxRequest{BoxKind::Confirmation, "Confirm", "Save?",
                                                   BoxButton::Yes | BoxButton::No},
                                        [](MessageBox* box) { box->close(); });
        QCOMPARE(answer, BoxAnswer::Cancel);
    }

    void clickingNoAnswersNo()
    {
        // The button is looked up by its object name "no", not by its caption "&No".
        const BoxAnswer answer = runBox(BoxRequest{BoxKind::Confirmation, "Confirm", "Save?",
                                                   BoxButton::Yes | BoxButton::No},
                                        [](MessageBox* box) { box->findChild<QPushButton*>("no")->click(); });
        QCOMPARE(answer, BoxAnswer::No);
    }

    // Tab stops stand eight columns apart and the count restarts after a line break: after "a" the
    // tab becomes seven spaces, at the start of the second line eight.
    void tabsAreExpanded() { QCOMPARE(MessageBox::expandTabs("a\tb\n\tc"), QString("a       b\n        c")); }

    void fullStopRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter gets a stop") << "Cannot open file x.lea"
                                            << "Cannot open file x.lea.";
        QTest::newRow("stop stays single") << "Stream write error."
                                           << "Stream write error.";
        // The rows together ask for a stop only when the last character sorts after the stop
        // itself (0x2E). The bracket, 0x29, sorts before it and gets none.
        QTest::newRow("bracket sorts before the stop") << "failed (3)"
                                                       << "failed (3)";
        // The question mark is 0x3F, above 0x2E, so it gets a stop like a letter does, odd as
        // "why?." looks.
        QTest::newRow("question mark sorts after") << "why?"
                                                   << "why?.";
        QTest::newRow("empty stays empty") << ""
                                           << "";
    }
    void fullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(unhandledText(message), shown);
    }

    void guardShowsTheUnhandledBoxAndGoesOn()
    {
        ScriptedAsker asker;
        asker.answerBox(BoxAnswer::Ok);
        bool after = false;
        // The exception must not leave runGuarded: it would end this test before the second call,
        // which shows that work goes on after an error.
        runGuarded(asker, [] { throw std::runtime_error("Unable to insert a line"); });
        runGuarded(asker, [&] { after = true; });
        QVERIFY(after);
        // One request for two guarded calls: the one that threw asked, the one that succeeded did
        // not.
        QCOMPARE(asker.boxRequests.size(), size_t(1));
        QCOMPARE(asker.boxRequests[0].caption, QString("Veldor Team Picker"));
        QCOMPARE(asker.boxRequests[0].kind, BoxKind::Error);
        QCOMPARE(asker.boxRequests[0].text, QString("Unable to insert a line."));
        QCOMPARE(asker.boxRequests[0].buttons, BoxButtons(BoxButton::Ok));
    }

    // The title lives once, as Qt's application name: whoever renames the
    // application renames the unhandled-error box with it.
    void unhandledBoxCaptionIsTheApplicationName()
    {
        QCOMPARE(QCoreApplication::applicationName(), QString("Veldor Team Picker"));
        // The name is changed through Qt directly and not through setApplicationTitle, so a
        // caption remembered by the toolkit would still read the old title and fail.
        QCoreApplication::setApplicationName(QStringLiteral("Renamed"));
        ScriptedAsker asker;
        asker.answerBox(BoxAnswer::Ok);
        showUnhandled(asker, QStringLiteral("x"));
        // The title goes back before the comparisons, because a failing QCOMPARE returns at once
        // and would leave "Renamed" for the tests that follow.
        setApplicationTitle(QStringLiteral("Veldor Team Picker"));
        QCOMPARE(asker.boxRequests.size(), size_t(1));
        QCOMPARE(asker.boxRequests[0].caption, QString("Renamed"));
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ascii") << QByteArray("Club Brugge") << QString("Club Brugge");
        QTest::newRow("utf-8") << QByteArray("Standard Li\xc3\xa8ge") << QString::fromUtf8("Standard Liège");
        // 0xE8 opens a three-byte sequence in UTF-8, but "g" cannot continue one, so the name
        // falls back to windows-1252. In these literals a hex escape swallows the hex digits after
        // it: "g" ends it, while a letter from a to f would need the literal split.
        QTest::newRow("windows-1252") << QByteArray("Standard Li\xe8ge") << QString::fromUtf8("Standard Liège");
        QTest::newRow("1252 high range") << QByteArray("\x80 \x8a\x9e") << QString::fromUtf8("€ Šž");
        // The mark stays in the text as U+FEFF. Were it dropped, the text would no longer encode
        // to the same bytes, which the second check in decoding() asks for.
        QTest::newRow("bom kept") << QByteArray("\xef\xbb\xbfGenk") << (QString(QChar(0xFEFF)) + "Genk");
        QTest::newRow("markup is text") << QByteArray("<b>Club</b>") << QString("<b>Club</b>");
        // Where UTF-8 decoders differ, the names are shown as they sort.
        QTest::newRow("noncharacter is utf-8") << QByteArray("Genk\xef\xbf\xbf") << (QString("Genk") + QChar(0xFFFF));
        // These bytes would spell U+D800, a surrogate, which UTF-8 does not allow. Read one at a
        // time they are í, a no-break space and €.
        QTest::newRow("surrogate is 1252") << QByteArray("\xed\xa0\x80") << QString::fromUtf8("í\u00a0€");
        // Two bytes for "/", which UTF-8 requires to be written in one.
        QTest::newRow("overlong is 1252") << QByteArray("\xc0\xaf") << QString::fromUtf8("À¯");
        // As UTF-8 this would be U+110000, one past the last code point. 0x90 has no character in
        // windows-1252 and comes out as U+0090.
        QTest::newRow("above U+10FFFF is 1252") << QByteArray("\xf4\x90\x80\x80") << QString::fromUtf8("ô\u0090€€");
        QTest::newRow("cut short is 1252") << QByteArray("Li\xc3") << QString::fromUtf8("LiÃ");
    }
    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const std::string_view name(bytes.constData(), size_t(bytes.size()));
        QCOMPARE(decodeText(name), shown);
        // UTF-8 exactly when the sort reads the name as UTF-8.
        QCOMPARE(encodeText(shown) == std::string(name), league::isValidUtf8(name));
    }

    // The name a drop hands on is what the system would open: bytes, decoded
    // from the URL once, checked after decoding.
    void droppedLeagueNames_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("name");  // empty when refused
        QTest::newRow("plain") << "file:///tmp/a%20b.lea" << QByteArray("/tmp/a b.lea");
        QTest::newRow("upper-case extension") << "file:///tmp/A.LEA" << QByteArray("/tmp/A.LEA");
        QTest::newRow("utf-8 name") << "file:///tmp/caf%C3%A9.lea" << QByteArray("/tmp/caf\xc3\xa9.lea");
        // 0xE9 before the dot is not valid UTF-8. The name is compared as bytes because passing it
        // through a QString could lose that byte.
        QTest::newRow("not utf-8, still dropped") << "file:///tmp/caf%E9.lea" << QByteArray("/tmp/caf\xe9.lea");
        QTest::newRow("cleaned") << "file:///tmp//x/../b.lea" << QByteArray("/tmp/b.lea");
        // Decoded, the name ends in ".lea", but a system call reading it as a C string would stop
        // at the NUL and open /etc/passwd.
        QTest::newRow("NUL before the extension") << "file:///etc/passwd%00.lea" << QByteArray();
        // %2F decodes to a slash, so the path is /tmp/a.lea/txt, whose last part lacks the
        // extension.
        QTest::newRow("extension only before decoding") << "file:///tmp/a.lea%2Ftxt" << QByteArray();
        QTest::newRow("another extension") << "file:///etc/passwd" << QByteArray();
        QTest::newRow("another host") << "file://server/share/a.lea" << QByteArray();
        QTest::newRow("not a file") << "https://example.org/a.lea" << QByteArray();
    }
    void droppedLeagueNames()
    {
        QFETCH(QString, url);
        QFETCH(QByteArray, name);
        QMimeData mime;
        mime.setUrls({QUrl(url)});
        // fromStdString takes the string's full length, so a NUL inside it would show up in the
        // comparison. A refusal is an empty string, which equals the table's null QByteArray.
        QCOMPARE(QByteArray::fromStdString(draggedLeague(&mime)), name);
    }

    void fileDialogRemembersAndCompletesNames()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        ScriptedAsker asker;
        FileDialog dialog(FileRequest::Mode::Save, "Save your own LEAGUE files", "Veldor Picker League files|*.lea");
        dialog.setDefaultExt("lea");
        // The scripted answer has neither folder nor extension: the current directory and the
        // default extension complete it to mine.lea in the temporary folder.
        asker.answerFile(QString("mine"));
        QVERIFY(dialog.execute(asker));
        QCOMPARE(dialog.fileName(), QDir(dir.path()).filePath("mine.lea"));
        // No value stands for a cancelled dialog: execute() returns false and the earlier name
        // stays.
        asker.answerFile(std::nullopt);
        QVERIFY(!dialog.execute(asker));
        QCOMPARE(dialog.fileName(), QDir(dir.path()).filePath("mine.lea"));
        // Request 1 is the cancelled one. It already carried the name chosen the first time, so
        // the dialog reopens on it.
        QCOMPARE(asker.fileRequests[1].fileName, QDir(dir.path()).filePath("mine.lea"));
        QCOMPARE(asker.fileRequests[1].title, QString("Save your own LEAGUE files"));
        // A name with an extension of its own does not get the default one added.
        asker.answerFile(QString("other.txt"));
        QVERIFY(dialog.execute(asker));
        QCOMPARE(QFileInfo(dialog.fileName()).fileName(), QString("other.txt"));
    }

    void qtFilterForm()
    {
        QCOMPARE(qtNameFilters("Veldor Picker League files|*.lea"), QString("Veldor Picker League files (*.lea)"));
        // Descriptions and patterns alternate between the bars, so four parts make two filters.
        // Semicolons inside a pattern become spaces, and ";;" separates the filters.
        QCOMPARE(qtNameFilters("A|*.a;*.b|B|*.c"), QString("A (*.a *.b);;B (*.c)"));
    }

    // The type box names the kind of file without its pattern, the pattern
    // still filters, and every column of the list fits in the dialog.
    void realFileDialogShowsTitleAndFilter()
    {
        // Enough leagues for the list to need its scroll bar, which takes room too.
        QTemporaryDir dir;
        QStringList leagues;
        // Numbers are padded to two digits so that the sorted listing below comes out in the order
        // they are built in.
        for (int i = 1; i <= 40; ++i)
            leagues << QString("league%1.lea").arg(i, 2, 10, QChar('0'));
        // notes.txt is created but left out of the expected names, so it must be filtered away.
        // The folder made below must be listed despite the filter.
        for (const QString& name : leagues + QStringList{"notes.txt"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QtAsker asker;
        FileRequest request;
        request.mode = FileRequest::Mode::Open;
        request.title = "Open a League file";
        request.filter = "Veldor Picker League files|*.lea";
        request.mustExist = true;
        request.fileName = dir.filePath("league01.lea");
        bool checked = false;
        // Queued first because askFile() blocks until the dialog is closed. The lambda then finds
        // the dialog as the active modal widget.
        QTimer::singleShot(0, [&] {
            QFileDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) != nullptr);
            // Rejecting on the way out, after a failed check or after the last one, is what lets
            // askFile() return, and it returns without a value.
            auto reject = qScopeGuard([&] { dialog->reject(); });
            QCOMPARE(dialog->windowTitle(), QString("Open a League file"));
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            QCOMPARE(dialog->findChild<QComboBox*>("fileTypeCombo")->currentText(),
                     QString("Veldor Picker League files"));

            auto* view = dialog->findChild<QTreeView*>("treeView");
            QVERIFY(view && view->isVisible());
            QStringList listed;
            // The dialog fills its list in the background, so the rows are read again until 41 are
            // there: 40 leagues and the folder. Each try clears the names first, or they would
            // pile up.
            QTRY_VERIFY([&] {
                listed.clear();
                const QModelIndex root = view->rootIndex();
                for (int r = 0; r < view->model()->rowCount(root); ++r)
                    listed << view->model()->index(r, 0, root).data().toString();
                return listed.size() == 41;
            }());
            listed.sort();
            QCOMPARE(listed, QStringList{"folder"} + leagues);

            // Below, the view is cast to QAbstractItemView because QTreeView redeclares
            // sizeHintForColumn as protected. The call is virtual, so the tree view's own version
            // still answers.
            const QHeaderView* header = view->header();
            QCOMPARE(header->count(), 4);  // Name, Size, Type, Date Modified
            // Each column as wide as what it shows ("empty document", the date),
            // and all of them inside the view.
            for (int column = 1; column < header->count(); ++column)
                QTRY_VERIFY2(static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column) <=
                                 header->sectionSize(column),
                             qPrintable(
                                 QString("column %1 is %2 wide, shows %3")
                                     .arg(column)
                                     .arg(header->sectionSize(column))
                                     .arg(static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column))));
            // A column's right edge is its position plus its width: one at 300 that is 120 wide
            // ends at 420. The viewport leaves out the vertical scroll bar, so a column hidden
            // behind the bar fails.
            for (int column = 0; column < header->count(); ++column)
                QTRY_VERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column) <=
                                 view->viewport()->width(),
                             qPrintable(QString("column %1 ends at %2 of %3")
                                            .arg(header->model()->headerData(column, Qt::Horizontal).toString())
                                            .arg(header->sectionViewportPosition(column) + header->sectionSize(column))
                                            .arg(view->viewport()->width())));
            checked = true;
        });
        QVERIFY(!asker.askFile(request).has_value());
        // Set only after the last check, so it also catches a timer lambda that never ran or
        // stopped early.
        QVERIFY(checked);
    }

    // "dot." typed into the real save dialog names "dot.lea", not "dot..lea".
    void realSaveDialogAddsTheExtensionOnce()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        QtAsker asker;
        FileDialog save(FileRequest::Mode::Save, "Save your own LEAGUE files", "Veldor Picker League files|*.lea");
        save.setDefaultExt("lea");
        QTimer::singleShot(0, [&] {
            QFileDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) != nullptr);
            dialog->setDirectory(dir.path());
            // This is the object name Qt gives the line in its own dialog. A platform's native
            // dialog has no such child, so the test depends on Qt's being used.
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            name->setText("dot.");
            QTest::keyClick(name, Qt::Key_Return);
        });
        QVERIFY(save.execute(asker));
        QCOMPARE(save.fileName(), QDir(dir.path()).filePath("dot.lea"));
    }

    void listModelFollowsTheCoreList()
    {
        league::TeamList list(league::ListKind::Sorted);
        ListBox box(list);
        // The spies are connected before the names are assigned, so the reset that the assignment
        // causes is counted.
        QSignalSpy resets(box.model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(box.model(), &QAbstractItemModel::rowsInserted);
        std::vector<std::string_view> names{"Zulte", "anderlecht", "Genk"};
        assignNames(list, names);
        // Three names assigned together must reach the view as one reset.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(box.model()->rowCount(), 3);
        // Case is ignored in the order: by byte value "anderlecht" would come last, as small
        // letters follow capitals.
        QCOMPARE(box.model()->index(0, 0).data().toString(), QString("anderlecht"));
        list.add("Beveren");
        // A single add is announced as an inserted row, not a reset. Beveren lands at row 1,
        // between anderlecht and Genk.
        QCOMPARE(inserts.count(), 1);
        QCOMPARE(box.model()->index(1, 0).data().toString(), QString("Beveren"));
        QCOMPARE(box.sizeHintForRow(0), ListBox::kRowHeight);
    }

    void listMayDieBeforeItsBox()
    {
        // A form's list members are destroyed before its child widgets.
        auto list = std::make_unique<league::TeamList>(league::ListKind::Plain);
        list->add("Genk");
        ListBox box(*list);
        // From here the model must answer without reading the destroyed list, and an empty model
        // is what is asked of it.
        list.reset();
        QCOMPARE(box.model()->rowCount(), 0);
    }

    void pictureKeyColourIsTransparent()
    {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(QColor(255, 0, 255));
        picture.setPixel(5, 5, qRgb(200, 0, 0));
        const QImage keyed = PictureButton::withTransparentKey(picture);
        // Two opposite corners are tested, so the key colour must go wherever it appears, not only
        // at one sampled pixel.
        QCOMPARE(qAlpha(keyed.pixel(0, 15)), 0);
        QCOMPARE(qAlpha(keyed.pixel(15, 0)), 0);
        // qRgb gives full alpha, so this asks for the red pixel to stay opaque as well as keep its
        // colour.
        QCOMPARE(keyed.pixel(5, 5), qRgb(200, 0, 0));
    }
};

// With widgets in use this macro creates a QApplication before running the slots. The moc output
// is included after it because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(ToolkitTest)
#include "toolkit_test.moc"
