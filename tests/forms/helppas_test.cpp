// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/helptext.h"
#include "forms/helppas.h"
#include "support/scriptedasker.h"
#include "support/workfolder.h"
#include "toolkit/desktop/windowplacement.h"
#include "toolkit/textcodec.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Pins down how the help text is read and shown: first the plain functions that turn file bytes
// into text and count its lines, then the help window built on them. A window test makes a
// WorkingDir and puts readme.txt in it, queues an answer if a message box is due, and only then
// constructs THelp, because the constructor reads the file and asks the box. ScriptedAsker records
// the requests, so a test can tell a silent start from a failed one. This line registers
// std::string as a column type for the data functions.
Q_DECLARE_METATYPE(std::string)

namespace {

// The most lines the help window shows, written out: a change of the limit shows here.
constexpr qsizetype kHelpLines = 16384;

// A fresh working folder for one test, holding readme.txt or not.
class WorkingDir : public WorkFolder {
public:
    void writeReadme(const QByteArray& bytes) const { QVERIFY(write(QStringLiteral("readme.txt"), bytes)); }
};

QPlainTextEdit* memo(const THelp& help)
{
    return help.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
}

// The lines the box shows, one per text block.
QStringList shownLines(const THelp& help)
{
    QStringList lines;
    // A document has at least one block even when it is empty, so an emptied box gives a list
    // holding one empty string and not an empty list.
    for (QTextBlock block = memo(help)->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

// Waits until the window system has exposed the window, since geometry, focus and text layout can
// be relied on only then. A time-out fails the test but returns from this helper alone.
void showAndWait(QWidget& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT

private slots:
    void textIsCutAtNulAndBreaksBecomeCrLf_data()
    {
        QTest::addColumn<std::string>("bytes");
        // The s suffix on the literals below keeps their full length: a plain C string would end
        // at the first NUL, and the rows with a NUL would lose what they test.
        QTest::addColumn<std::string>("text");
        using namespace std::string_literals;
        QTest::newRow("empty") << ""s
                               << ""s;
        QTest::newRow("no break") << "abc"s
                                  << "abc"s;
        QTest::newRow("CR LF stays one break") << "a\r\nb\r\n"s
                                               << "a\r\nb\r\n"s;
        QTest::newRow("lone LF is one break") << "a\nb\n"s
                                              << "a\r\nb\r\n"s;
        QTest::newRow("lone CR is one break") << "a\rb\r"s
                                              << "a\r\nb\r\n"s;
        QTest::newRow("LF CR is two breaks") << "a\n\rb"s
                                             << "a\r\n\r\nb"s;
        QTest::newRow("CR CR LF is two breaks") << "a\r\r\nb"s
                                                << "a\r\n\r\nb"s;
        // Only a CR directly followed by LF makes a pair. Read from the left this splits into LF,
        // CR, CR LF and CR: four breaks.
        QTest::newRow("only breaks") << "\n\r\r\n\r"s
                                     << "\r\n\r\n\r\n\r\n"s;
        QTest::newRow("text after NUL dropped") << "a\nb\0c\nd"s
                                                << "a\r\nb"s;
        QTest::newRow("NUL first gives nothing") << "\0abc"s
                                                 << ""s;
        // The cut comes first: it leaves a CR at the end, which still becomes a full CR LF, and
        // the LF beyond the NUL is never paired with it.
        QTest::newRow("CR then NUL") << "a\r\0\nb"s
                                     << "a\r\n"s;
        QTest::newRow("high bytes untouched") << "Li\xe8ge\n\xc3\xa9"s
                                              << "Li\xe8ge\r\n\xc3\xa9"s;
    }
    void textIsCutAtNulAndBreaksBecomeCrLf()
    {
        QFETCH(std::string, bytes);
        QFETCH(std::string, text);
        QCOMPARE(league::helpText(bytes), text);
    }

    // Lines as the edit box makes them: every break it honours counts.
    void helpTextLines_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<int>("lines");
        using namespace std::string_literals;
        QTest::newRow("empty") << ""s << 0;
        QTest::newRow("one line, no break") << "abc"s << 1;
        QTest::newRow("break at the end starts no line") << "abc\r\n"s << 1;
        QTest::newRow("empty lines count") << "\r\n\r\nx"s << 3;
        QTest::newRow("paragraph separator") << "a\u2029b"s << 2;
        QTest::newRow("line separator") << "a\u2028b"s << 2;
        QTest::newRow("frame marks") << "a\uFDD0b\uFDD1c"s << 3;
        QTest::newRow("each kind once") << "a\r\nb\u2028c\u2029d\uFDD0e\uFDD1"s << 5;
        QTest::newRow("other separators are no breaks") << "a\u2027b\u0085c\vd\fe"s << 1;
        // The byte e8 followed by a blank is not valid UTF-8, so the whole text counts as
        // Windows-1252, and e2 80 a9 are three ordinary characters there.
        QTest::newRow("a separator's bytes in Windows-1252 text") << "\xe8 \xe2\x80\xa9 x"s << 1;
        QTest::newRow("a separator cut short at the end") << "a\xe2\x80"s << 1;
    }
    void helpTextLines()
    {
        QFETCH(std::string, text);
        QFETCH(int, lines);
        QCOMPARE(league::helpTextLines(text), std::size_t(lines));
    }

    void readmeIsShownLineByLine_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");
        // A break at the very end leaves an empty last line to type on.
        const QStringList four{"alpha", "", "beta gamma", "delta", ""};
        QTest::newRow("LF line ends") << QByteArray("alpha\n\nbeta gamma\ndelta\n") << four;
        QTest::newRow("CR LF line ends") << QByteArray("alpha\r\n\r\nbeta gamma\r\ndelta\r\n") << four;
        QTest::newRow("CR line ends") << QByteArray("alpha\r\rbeta gamma\rdelta\r") << four;
        QTest::newRow("LF CR gives an empty line") << QByteArray("alpha\n\rbeta gamma\ndelta\n") << four;
        QTest::newRow("no break at the end")
            << QByteArray("alpha\r\n\r\nbeta gamma\r\ndelta") << QStringList{"alpha", "", "beta gamma", "delta"};
        // One empty line, and not the box's initial text Memo1, is what tells an empty file from
        // one that could not be read.
        QTest::newRow("empty file empties the box") << QByteArray() << QStringList{""};
        // The NUL is appended as a char because a QByteArray built from a C string stops at the
        // first NUL.
        QTest::newRow("text after a NUL not shown")
            << QByteArray("alpha\r\n\r\nbeta gamma\r\ndelta\r\n").append('\0').append("hidden\r\nmore") << four;
        QTest::newRow("Windows-1252 bytes") << QByteArray("Standard Li\xe8ge\r\n\x80 5 \x96 caf\xe9")
                                            << QStringList{u"Standard Li\u00e8ge"_qs, u"\u20ac 5 \u2013 caf\u00e9"_qs};
        QTest::newRow("UTF-8 bytes") << QByteArray("Standard Li\xc3\xa8ge") << QStringList{u"Standard Li\u00e8ge"_qs};
        QTest::newRow("markup shown as typed")
            << QByteArray("<b>bold</b> &amp; <a href=x>link</a>\n<html><body>x</body></html>")
            << QStringList{"<b>bold</b> &amp; <a href=x>link</a>", "<html><body>x</body></html>"};
        QTest::newRow("tabs and blanks kept")
            << QByteArray("\tindented  \n  two") << QStringList{"\tindented  ", "  two"};
    }
    void readmeIsShownLineByLine()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        WorkingDir dir;
        dir.writeReadme(file);
        ScriptedAsker asker;
        THelp help(asker);
        QCOMPARE(asker.boxRequests.size(), 0u);
        QCOMPARE(shownLines(help), lines);
    }

    void unreadableReadmeShowsTheBoxOnce_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::newRow("missing") << "missing";
        QTest::newRow("a folder of that name") << "folder";
        QTest::newRow("larger than the limit") << "large";
        QTest::newRow("no read permission") << "unreadable";
        QTest::newRow("held by another program") << "held";
        QTest::newRow("a named pipe with no writer") << "pipe";
        QTest::newRow("a /proc file whose size says 0 but never ends") << "pagemap";
        QTest::newRow("one line more than the limit") << "many lines";
        QTest::newRow("one line more than the limit, by paragraph separators") << "many paragraphs";
        QTest::newRow("one line more than the limit, by breaks of each kind") << "many breaks";
    }
    void unreadableReadmeShowsTheBoxOnce()
    {
        QFETCH(QString, setUp);
        WorkingDir dir;
        if (setUp == "folder") {
            QVERIFY(QDir().mkdir(QStringLiteral("readme.txt")));
        } else if (setUp == "large") {
            // One byte too many and not a single break, so the size alone is what must refuse the
            // file.
            dir.writeReadme(QByteArray(static_cast<qsizetype>(league::kHelpTextLimit) + 1, 'x'));
        } else if (setUp == "unreadable") {
            dir.writeReadme("help");
            QFile::setPermissions(QStringLiteral("readme.txt"), QFileDevice::WriteOwner);
            // A privileged user such as root can read the file in spite of its permissions; the
            // case cannot be built then and is skipped.
            if (QFile(QStringLiteral("readme.txt")).open(QIODevice::ReadOnly))
                QSKIP("running with rights that read any file");
        } else if (setUp == "pipe") {
            // A plain blocking open of a pipe for reading waits until a writer comes, and none
            // does here, so the window's constructor has to avoid that to return at all.
            QCOMPARE(::mkfifo("readme.txt", 0644), 0);
        } else if (setUp == "pagemap") {
            // The target comes first, the link's name second. With a reported size of 0, a look at
            // the size beforehand is not enough; the bytes actually read have to be limited.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), QStringLiteral("readme.txt")));
        } else if (setUp == "many lines") {
            dir.writeReadme(QByteArray("line\n").repeated(kHelpLines) + "one more");
        } else if (setUp == "many paragraphs") {
            dir.writeReadme(QByteArray("p\u2029").repeated(kHelpLines) + "p");
        } else if (setUp == "many breaks") {
            // One repeat holds eight breaks, one after each letter from a to h, with CR LF counted
            // once. 16384 / 8 = 2048 repeats give exactly 16384 lines, and the last piece adds the
            // one too many.
            dir.writeReadme(QByteArray("a\u2028b\u2029c\uFDD0d\uFDD1e\r\nf\ng\rh\n").repeated(kHelpLines / 8) +
                            "one more");
        }
        // Another program's exclusive lock, held for the whole creation.
        if (setUp == "held")
            dir.writeReadme("help");
        // A flock lock belongs to the open file description and not to the process, so the
        // window's own opening in this same process meets it as if another program held it.
        const int held = setUp == "held" ? ::open("readme.txt", O_RDONLY) : -1;
        if (setUp == "held") {
            QVERIFY(held >= 0);
            QCOMPARE(::flock(held, LOCK_EX), 0);
        }
        // Closing the descriptor drops the lock, also on an early return from a failed check.
        // Being declared after dir, the guard runs before the folder object goes away.
        const auto release = qScopeGuard([held] {
            if (held >= 0)
                ::close(held);
        });
        ScriptedAsker asker;
        // Queued before the window is made, since the box is asked for inside the constructor.
        asker.answerBox(toolkit::BoxAnswer::Ok);
        THelp help(asker);

        QCOMPARE(asker.boxRequests.size(), 1u);
        const toolkit::BoxRequest& box = asker.boxRequests.front();
        QCOMPARE(box.kind, toolkit::BoxKind::Error);
        QCOMPARE(box.caption, QStringLiteral("Error"));
        QCOMPARE(box.text, QStringLiteral("Can't open readme.txt"));
        QCOMPARE(box.buttons, toolkit::BoxButtons(toolkit::BoxButton::Ok));

        // Memo1 is the box's initial text and shows that nothing of the file was put in. Showing
        // the window twice makes sure that no showing asks again, which the count after the loop
        // confirms.
        for (int showing = 0; showing < 2; ++showing) {
            showAndWait(help);
            QCOMPARE(shownLines(help), QStringList{"Memo1"});
            help.hide();
        }
        QCOMPARE(asker.boxRequests.size(), 1u);
    }

    void readmeAtTheLimitsIsShown_data()
    {
        QTest::addColumn<QByteArray>("file");
        QByteArray bytes(static_cast<qsizetype>(league::kHelpTextLimit), 'x');
        for (qsizetype i = 99; i < bytes.size(); i += 100)
            bytes[i] = '\n';
        QTest::newRow("as many bytes as the limit") << bytes;
        const qsizetype lines = kHelpLines;
        // The final break leaves an empty line number 16385 in the box, which the limit must not
        // count.
        QTest::newRow("as many lines, each with a break") << QByteArray("line\r\n").repeated(lines);
        QTest::newRow("as many lines, the last without a break")
            << QByteArray("line\n").repeated(lines - 1) + "last line";
        QTest::newRow("one line as long as the file may be")
            << QByteArray(static_cast<qsizetype>(league::kHelpTextLimit), 'x');
        QTest::newRow("a line of half the limit between two short ones")
            << "first\r\n" + QByteArray(static_cast<qsizetype>(league::kHelpTextLimit / 2), 'x') + "\r\nlast";
        QTest::newRow("as many lines by paragraph separators") << QByteArray("p\u2029").repeated(lines - 1) + "last";
        // Read as Windows-1252, the bytes of a separator are three characters, no break.
        QTest::newRow("separator bytes in a Windows-1252 text")
            << QByteArray("\xe8\xe2\x80\xa9").repeated(lines) + "\n";
    }
    void readmeAtTheLimitsIsShown()
    {
        QFETCH(QByteArray, file);
        WorkingDir dir;
        dir.writeReadme(file);
        ScriptedAsker asker;
        THelp help(asker);
        QCOMPARE(asker.boxRequests.size(), 0u);
        const QString shown = memo(help)->toPlainText();
        QString expected = toolkit::decodeText(file.toStdString());
        // CR LF has to go first; replacing CR before it would turn each pair into two breaks. The
        // box gives back a line feed between blocks whatever break the file had.
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(u'\r'), QChar(u'\n'));
        expected.replace(QChar::ParagraphSeparator, QChar(u'\n'));
        QCOMPARE(shown, expected);
    }

    void readmeIsReadOnlyAtCreation()
    {
        WorkingDir dir;
        dir.writeReadme("first\n");
        ScriptedAsker asker;
        THelp help(asker);
        // The file changes after the constructor has read it. Neither the first showing nor the
        // one after hiding may pick up the new text.
        dir.writeReadme("second\n");
        showAndWait(help);
        help.hide();
        showAndWait(help);
        QCOMPARE(shownLines(help), (QStringList{"first", ""}));
    }

    void longLineStaysOneLine()
    {
        WorkingDir dir;
        const QByteArray line = QByteArray("start ") + QByteArray(3000, 'w') + " end";
        dir.writeReadme(line);
        ScriptedAsker asker;
        THelp help(asker);
        showAndWait(help);
        QPlainTextEdit* box = memo(help);
        QCOMPARE(box->document()->blockCount(), 1);
        // One block means that no break was put in, one layout line that the text is not wrapped
        // either; the blanks around the 3000 letters would be the places to wrap.
        QCOMPARE(box->document()->firstBlock().layout()->lineCount(), 1);
        QScrollBar* bar = box->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // At the far right the line's end is in view.
        bar->setValue(bar->maximum());
        QTextCursor end(box->document());
        end.movePosition(QTextCursor::End);
        const QRect caret = box->cursorRect(end);
        QVERIFY2(box->viewport()->rect().contains(caret.center()), "the line's end is out of reach");
    }

    void enterGoesToTheWindowCtrlEnterBreaksTheLine()
    {
        WorkingDir dir;
        dir.writeReadme("one two");
        ScriptedAsker asker;
        THelp help(asker);
        showAndWait(help);
        QPlainTextEdit* box = memo(help);
        box->setFocus();
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(3);
        box->setTextCursor(cursor);

        int enterSeenByWindow = 0;
        // Sits on the window and not on the box, so it sees a key press only when the box has left
        // it unhandled and Qt passes it up to the parent. Returning false lets the window handle
        // the key as usual.
        struct Counter : QObject {
            int* seen;
            explicit Counter(int* s) : seen(s) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::KeyPress) {
                    const int key = static_cast<QKeyEvent*>(event)->key();
                    if (key == Qt::Key_Return || key == Qt::Key_Enter)
                        ++*seen;
                }
                return false;
            }
        } counter(&enterSeenByWindow);
        help.installEventFilter(&counter);

        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(shownLines(help), QStringList{"one two"});
        QCOMPARE(enterSeenByWindow, 3);
        QVERIFY(help.isVisible());

        QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(shownLines(help), (QStringList{"one", " two"}));
        // After the first break the cursor stands before " two", so a second one puts an empty
        // line between. The count stays 3, because the box uses up these keys itself.
        QTest::keyClick(box, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(shownLines(help), (QStringList{"one", "", " two"}));
        QCOMPARE(enterSeenByWindow, 3);

        // The user may edit; what is typed stays for the next showing.
        QTest::keyClicks(box, "new");
        help.hide();
        showAndWait(help);
        QCOMPARE(shownLines(help), (QStringList{"one", "", "new two"}));
    }

    void windowAndControls()
    {
        WorkingDir dir;
        dir.writeReadme("x");
        ScriptedAsker asker;
        THelp help(asker);
        showAndWait(help);
        QCOMPARE(help.windowTitle(), QStringLiteral("Help"));
        QCOMPARE(help.frameGeometry().size(), QSize(736, 450));

        QPlainTextEdit* box = memo(help);
        auto* close = help.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        QVERIFY(box && close);
        QCOMPARE(box->geometry(), QRect(8, 16, 625, 385));
        QCOMPARE(close->geometry(), QRect(640, 104, 75, 25));
        QCOMPARE(close->text(), QStringLiteral("&Close"));
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!box->isReadOnly());

        // Resizable, and the controls stay where they are.
        QVERIFY(help.minimumSize() != help.maximumSize());
        // At 400 x 200 the box, whose right edge is at 633, no longer fits; it must be cut off by
        // the window and not shrunk by a layout.
        help.resize(400, 200);
        QCOMPARE(box->geometry(), QRect(8, 16, 625, 385));
        QCOMPARE(close->geometry(), QRect(640, 104, 75, 25));
    }

    void focusOrder()
    {
        WorkingDir dir;
        ScriptedAsker asker;
        // There is no readme.txt in the fresh folder, so the constructor asks once and the box
        // keeps Memo1, the text the last check expects.
        asker.answerBox(toolkit::BoxAnswer::Ok);
        THelp help(asker);
        showAndWait(help);
        help.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&help));
        QPlainTextEdit* box = memo(help);
        auto* close = help.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), close);
        QTest::keyClick(close, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(shownLines(help), QStringList{"Memo1"});  // Tab moved on, it typed nothing
    }

    void centredFirstTimeThenLeftWhereItWas()
    {
        WorkingDir dir;
        ScriptedAsker asker;
        asker.answerBox(toolkit::BoxAnswer::Ok);
        THelp help(asker);
        showAndWait(help);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // On a free area of 800 x 600 the offsets are 32 and 75. Where the area is smaller than
        // the window the difference is negative and 0 takes its place, so the top left corner
        // stays on the screen.
        const QPoint centred(area.left() + std::max(0, (area.width() - 736) / 2),
                             area.top() + std::max(0, (area.height() - 450) / 2));
        QCOMPARE(help.frameGeometry().topLeft(), centred);

        help.move(area.topLeft() + QPoint(5, 7));
        help.hide();
        showAndWait(help);
        QCOMPARE(help.frameGeometry().topLeft(), area.topLeft() + QPoint(5, 7));
    }

    void windowLargerThanTheScreenStaysOnIt()
    {
        QWidget window;
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Centring a size 300 wider and 200 higher than the area would start at -150 and -100 from
        // its corner; the window has to stop at the corner itself.
        new toolkit::FirstShowPlacement(&window, area.size() + QSize(300, 200));
        showAndWait(window);
        QCOMPARE(window.frameGeometry().topLeft(), area.topLeft());
    }

    void modalShowingEndsWithClose()
    {
        WorkingDir dir;
        dir.writeReadme("Welcome\r\n");
        ScriptedAsker asker;
        THelp help(asker);
        bool seen = false;
        // exec() returns only after the window closes, so the checks are put in the event loop
        // beforehand. A failed check returns from the lambda alone, before seen is set; the click
        // comes last because it ends exec().
        QTimer::singleShot(0, &help, [&] {
            QTRY_VERIFY(help.isVisible());
            QVERIFY(help.isModal());
            QCOMPARE(shownLines(help), (QStringList{"Welcome", ""}));
            seen = true;
            help.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        });
        help.exec();
        QVERIFY(seen);
        QVERIFY(!help.isVisible());
    }
};

QTEST_MAIN(HelpTest)
#include "helppas_test.moc"
