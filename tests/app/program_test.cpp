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

    // A league that cannot be loaded gets the question a missing default
    // league gets, and the league chosen there loads.
    void startLeagueThatCannotLoadAsksForOne_data()
    {
        QTest::addColumn<QString>("given");
        QTest::newRow("missing") << "gone.lea";
        QTest::newRow("a folder") << "folder.lea";
        QTest::newRow("an empty name") << "";
        QTest::newRow("a line too long for a name") << "long.lea";
    }
    void startLeagueThatCannotLoadAsksForOne()
    {
        QFETCH(QString, given);
        writeLeague(kDefaultLeague, kBelgianFile);
        QVERIFY(QDir(dir_->path()).mkdir("folder.lea"));
        writeLeague("long.lea", {QByteArray(5000, 'x')});
        writeLeague("chosen.lea", {"b", "a"});
        asker_.answerFile(path("chosen.lea"));
        TMain main(asker_, clock_, nullptr, given.toStdString());
        QCOMPARE(asker_.fileRequests.size(), std::size_t(1));
        QCOMPARE(asker_.fileRequests[0].title, QString("Open a League file"));
        QVERIFY(asker_.fileRequests[0].mustExist);
        QVERIFY(asker_.boxRequests.empty());
        QCOMPARE(rowsOf(child<toolkit::ListBox>(main, "AvailableList")), (QStringList{"a", "b"}));
        QCOMPARE(child<QLabel>(main, "AvAantal")->text(), QString("2"));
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
