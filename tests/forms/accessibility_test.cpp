// SPDX-License-Identifier: GPL-3.0-or-later
// The windows as assistive technology reads them: every control that takes
// the focus has a name, and the results column reads "Player k" beside
// "Player k team", whose text is the team drawn.
#include "draw/clock.h"
#include "forms/accessibility.h"
#include "forms/change.h"
#include "forms/helppas.h"
#include "forms/hoofd.h"
#include "forms/info.h"
#include "support/scriptedasker.h"
#include "toolkit/accessible.h"
#include "toolkit/guard.h"
#include "toolkit/listbox.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString oldCurrent_;
    ScriptedAsker asker_;
    draw::FixedClock clock_{0};

    static QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

    std::unique_ptr<QWidget> makeUndescribedWindow(const QString& name)
    {
        std::unique_ptr<QWidget> window;
        if (name == QLatin1String("Main"))
            window = std::make_unique<TMain>(asker_, clock_);
        else if (name == QLatin1String("changeform"))
            window = std::make_unique<Tchangeform>(asker_);
        else if (name == QLatin1String("Help"))
            window = std::make_unique<THelp>(asker_);
        else
            window = std::make_unique<TInfoform>();
        return window;
    }

    std::unique_ptr<QWidget> makeWindow(const QString& name)
    {
        auto window = makeUndescribedWindow(name);
        forms::describeForAccessibility(*window);
        return window;
    }

private slots:
    void initTestCase()
    {
        toolkit::setApplicationTitle(QStringLiteral("Veldor Team Picker"));
        toolkit::installAccessibleInterfaces();
    }

    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        oldCurrent_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_->path()));
        QFile league(dir_->filePath(QStringLiteral("belgium first division.lea")));
        QVERIFY(league.open(QIODevice::WriteOnly));
        league.write("Genk\r\nGent\r\nAalst\r\nLokeren\r\n");
        league.close();
        QFile readme(dir_->filePath(QStringLiteral("readme.txt")));
        QVERIFY(readme.open(QIODevice::WriteOnly));
        readme.write("Help\r\n");
        asker_ = ScriptedAsker();
    }

    void cleanup()
    {
        QCOMPARE(asker_.unanswered, 0);
        QDir::setCurrent(oldCurrent_);
        dir_.reset();
    }

    void everyControlInTheFocusOrderHasAName_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : {"Main", "changeform", "Help", "Infoform"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void everyControlInTheFocusOrderHasAName()
    {
        QFETCH(QString, window);
        auto form = makeWindow(window);
        int controls = 0;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(form.get()))
                continue;
            ++controls;
            QAccessibleInterface* iface = of(w);
            QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(w->objectName()));
            // "<--" and "+" are read as words.
            QVERIFY2(iface->text(QAccessible::Name).contains(QRegularExpression(QStringLiteral("^[A-Z]"))),
                     qPrintable(w->objectName() + ": " + iface->text(QAccessible::Name)));
        }
        QVERIFY(controls > 0);
    }

    void resultsReadAsPlayerAndTeam()
    {
        auto form = makeWindow(QStringLiteral("Main"));
        auto& main = static_cast<TMain&>(*form);
        for (int k = 1; k <= ResultsColumn::kRows; ++k) {
            QAccessibleInterface* number = of(main.resultsColumn().playerNumber(k));
            QAccessibleInterface* result = of(main.resultsColumn().keuze(k));
            QCOMPARE(number->text(QAccessible::Name), QString("Player %1").arg(k));
            QCOMPARE(result->text(QAccessible::Name), QString("Player %1 team").arg(k));
            QCOMPARE(result->textInterface()->text(0, -1), QString(" "));
            const auto labelledBy = result->relations(QAccessible::Label);
            QCOMPARE(labelledBy.size(), 1);
            QCOMPARE(labelledBy.front().first->object(), main.resultsColumn().playerNumber(k));
        }

        auto* list = main.findChild<toolkit::ListBox*>(QStringLiteral("AvailableList"));
        list->selectAll();
        main.findChild<QPushButton*>(QStringLiteral("Select"))->click();
        main.findChild<QSlider*>(QStringLiteral("Playersbar"))->setValue(2);
        main.findChild<QPushButton*>(QStringLiteral("Pick"))->click();
        const QStringList league{"Aalst", "Genk", "Gent", "Lokeren"};
        for (int k = 1; k <= 2; ++k) {
            const QString read = of(main.resultsColumn().keuze(k))->textInterface()->text(0, -1);
            QCOMPARE(read, main.resultsColumn().keuze(k)->text());
            QVERIFY2(league.contains(read), qPrintable(read));
        }
        QCOMPARE(of(main.resultsColumn().keuze(3))->textInterface()->text(0, -1), QString(" "));
    }

    // The names are given by object name: a control, a caption label or a
    // window renamed in its form stops the program at its start instead.
    void aRenamedControlStopsTheDescription_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("renamed");  // empty: the window itself
        QTest::newRow("a button") << "Main"
                                  << "Pick";
        QTest::newRow("a list's caption") << "Main"
                                          << "Label2";
        QTest::newRow("the edit box's caption") << "changeform"
                                                << "Label3";
        QTest::newRow("the help text") << "Help"
                                       << "Memo1";
        QTest::newRow("the address to copy") << "Infoform"
                                             << "Edit1";
        QTest::newRow("the main window") << "Main"
                                         << "";
    }
    void aRenamedControlStopsTheDescription()
    {
        QFETCH(QString, window);
        QFETCH(QString, renamed);
        auto form = makeUndescribedWindow(window);
        QObject* object = renamed.isEmpty() ? form.get() : form->findChild<QWidget*>(renamed);
        QVERIFY(object);
        object->setObjectName(object->objectName() + QStringLiteral("Old"));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, forms::describeForAccessibility(*form));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
