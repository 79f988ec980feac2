// SPDX-License-Identifier: GPL-3.0-or-later
// What the program body sets up around the windows: the league named on the
// command line, and Qt's own texts in the user's language.
#include "app/qttranslations.h"
#include "forms/hoofd_fixture.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QTranslator>

namespace {

// Every text a user can read in a window: captions, labels, buttons, menus.
QStringList textsOf(const QWidget& window)
{
    QStringList texts{window.windowTitle()};
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (const QString text = textOf(widget); !text.isEmpty())
            texts << text;
        for (const QAction* action : widget->actions())
            texts << action->text();
    }
    return texts;
}

}  // namespace

class ProgramTest : public HoofdFixture {
    Q_OBJECT

private slots:
    // The named league, not the default one beside it, in both lists.
    void startLeagueLoadsInPlaceOfTheDefault()
    {
        writeLeague(kDefaultLeague, kBelgianFile);
        QVERIFY(QDir(dir_->path()).mkdir("my leagues"));
        writeLeague("my leagues/north \xc3\xa9.lea", {"Sunderland", "Carlisle", "hartlepool"});
        const QStringList north{"Carlisle", "hartlepool", "Sunderland"};
        TMain main(asker_, clock_, nullptr, QFile::encodeName(path("my leagues/north \xc3\xa9.lea")).toStdString());
        QVERIFY(asker_.fileRequests.empty());
        QCOMPARE(rowsOf(child<toolkit::ListBox>(main, "AvailableList")), north);
        QCOMPARE(rowsOf(child<toolkit::ListBox>(main, "SelectedList")), north);
        QCOMPARE(child<QLabel>(main, "SeAantal")->text(), QString("3"));
        QCOMPARE(child<QLabel>(main, "AvAantal")->text(), QString("3"));

        // Relative to the folder the program was started in, as a shell gives it.
        TMain relative(asker_, clock_, nullptr, std::string("my leagues/north \xc3\xa9.lea"));
        QCOMPARE(rowsOf(child<toolkit::ListBox>(relative, "AvailableList")), north);
    }

    // A league that cannot be loaded gets its reason, in the box a league
    // chosen at start-up gets, then the question a missing default league
    // gets; the league chosen there loads.
    void startLeagueThatCannotLoadSaysWhyThenAsksForOne_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("reason");  // %1 is the name given
        QTest::newRow("missing") << "gone.lea"
                                 << "Cannot open file %1.";
        QTest::newRow("a folder") << "folder.lea"
                                  << "Cannot open file %1.";
        // The box's rule: no full stop after a blank.
        QTest::newRow("an empty name") << ""
                                       << "Cannot open file %1";
        QTest::newRow("a line too long for a name") << "long.lea"
                                                    << "Line 1 of %1 is longer than 4095 bytes.";
    }
    void startLeagueThatCannotLoadSaysWhyThenAsksForOne()
    {
        QFETCH(QString, given);
        QFETCH(QString, reason);
        // Whether the reason came before the question.
        struct Asker : ScriptedAsker {
            std::optional<QString> askFile(const toolkit::FileRequest& request) override
            {
                boxesBeforeFile = boxRequests.size();
                return ScriptedAsker::askFile(request);
            }
            std::size_t boxesBeforeFile = 0;
        } asker;
        writeLeague(kDefaultLeague, kBelgianFile);
        QVERIFY(QDir(dir_->path()).mkdir("folder.lea"));
        writeLeague("long.lea", {QByteArray(5000, 'x')});
        writeLeague("chosen.lea", {"b", "a"});
        asker.answerBox(toolkit::BoxAnswer::Ok);
        asker.answerFile(path("chosen.lea"));
        TMain main(asker, clock_, nullptr, given.toStdString());
        QCOMPARE(asker.boxRequests.size(), std::size_t(1));
        QCOMPARE(asker.boxRequests[0].kind, toolkit::BoxKind::Error);
        QCOMPARE(asker.boxRequests[0].caption, QString("Veldor Team Picker"));
        QCOMPARE(asker.boxRequests[0].text, reason.arg(given));
        QCOMPARE(asker.boxRequests[0].buttons, toolkit::BoxButtons(toolkit::BoxButton::Ok));
        QCOMPARE(asker.fileRequests.size(), std::size_t(1));
        QCOMPARE(asker.boxesBeforeFile, std::size_t(1));
        QCOMPARE(asker.fileRequests[0].title, QString("Open a League file"));
        QVERIFY(asker.fileRequests[0].mustExist);
        QCOMPARE(rowsOf(child<toolkit::ListBox>(main, "AvailableList")), (QStringList{"a", "b"}));
        QCOMPARE(child<QLabel>(main, "AvAantal")->text(), QString("2"));
        QVERIFY(asker.allAnswersUsed());
    }

    // The default league missing, only the question: it was not the user's word.
    void missingDefaultLeagueOnlyAsks()
    {
        asker_.answerFile(std::nullopt);
        TMain main(asker_, clock_);
        QCOMPARE(asker_.fileRequests.size(), std::size_t(1));
        QVERIFY(asker_.boxRequests.empty());
    }

    // Qt's dialogs in German, the program's windows as written, and no
    // language turns the windows' layout round.
    void qtTextsFollowTheLocaleOursStay()
    {
        writeLeague(kDefaultLeague, kBelgianFile);
        QVERIFY(dir_->write("readme.txt", "Help text\r\n"));
        const auto ourTexts = [this] {
            TMain main(asker_, clock_);
            THelp help(asker_);
            TInfoform info;
            Tchangeform change(asker_);
            return QList<QStringList>{textsOf(main), textsOf(help), textsOf(info), textsOf(change)};
        };
        const QList<QStringList> before = ourTexts();

        const auto qtTexts = [] {
            QFileDialog dialog;
            dialog.setOption(QFileDialog::DontUseNativeDialog, true);
            return QStringList{
                dialog.findChild<QLabel*>("lookInLabel")->text(),
                dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->text()};
        };
        QCOMPARE(qtTexts(), (QStringList{"Look in:", "Cancel"}));

        if (!app::loadQtTranslations(QLocale(QLocale::German, QLocale::Germany)))
            QSKIP("Qt's German translation is not installed (Debian package qt6-translations-l10n)");
        auto translated = qScopeGuard([] {
            for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>())
                QCoreApplication::removeTranslator(t);
        });
        QCOMPARE(qtTexts(), (QStringList{"Suchen in:", "Abbrechen"}));
        QCOMPARE(ourTexts(), before);

        for (const QLocale& rightToLeft : {QLocale(QLocale::Hebrew), QLocale(QLocale::Arabic)}) {
            QVERIFY(app::loadQtTranslations(rightToLeft));
            QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
            TMain main(asker_, clock_);
            QVERIFY(!main.isRightToLeft());
        }
    }
};

QTEST_MAIN(ProgramTest)
#include "program_test.moc"
