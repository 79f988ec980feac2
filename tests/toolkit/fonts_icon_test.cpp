// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/desktop/appicon.h"
#include "toolkit/desktop/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QtTest>

#include <stdexcept>

class FontsIconTest : public QObject {
    Q_OBJECT

private slots:
    // Only families the machine has are named, in the order asked for, so
    // that Qt never searches fallbacks for a missing one; with none of them
    // installed the names stay as asked and Qt finds its own stand-in.
    void namedFontNamesInstalledFamilies_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("substitutes");
        QTest::addColumn<QStringList>("named");
        // clang-format off
        QTest::newRow("missing, shipped stand-in")
            << "No Such Family" << QStringList{"Also Missing", "Liberation Sans"} << QStringList{"Liberation Sans"};
        QTest::newRow("installed, kept first")
            << "Liberation Serif" << QStringList{"Liberation Sans"} << QStringList{"Liberation Serif", "Liberation Sans"};
        QTest::newRow("other letter case")
            << "liberation sans" << QStringList{} << QStringList{"liberation sans"};
        QTest::newRow("none installed")
            << "No Such Family" << QStringList{"Also Missing"} << QStringList{"No Such Family", "Also Missing"};
        // clang-format on
    }
    void namedFontNamesInstalledFamilies()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, substitutes);
        QFETCH(QStringList, named);
        QCOMPARE(toolkit::installedFamilies(family, substitutes), named);
    }

    // A family that two foundries make is listed as "Family [Foundry]"
    // twice; it is installed all the same.
    void familyOfTwoFoundriesIsNamed()
    {
        QString family;
        for (const QString& listed : QFontDatabase::families())
            if (listed.endsWith(u']') && listed.contains(QStringLiteral(" [")))
                family = listed.left(listed.lastIndexOf(QStringLiteral(" [")));
        if (family.isEmpty())
            QSKIP("no family here is made by two foundries");
        QCOMPARE(toolkit::installedFamilies(QStringLiteral("No Such Family"), {family}), QStringList{family});
    }

    // The faces drawn are the same as when the missing family was named first.
    void defaultFontIsTheShippedSans()
    {
        const QFont font = toolkit::defaultFont();
        QCOMPARE(font.pixelSize(), 11);
        if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))) {
            QCOMPARE(font.families().value(0), QStringLiteral("Liberation Sans"));
            QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
        }
    }

    // An edit box made in its window's font ends up as one made plainly,
    // and the application's own fonts are back for menus and dialogs,
    // the desktop's fonts for some kinds of them included; also when the
    // making throws.
    void editBoxMadeInItsWindowsFont()
    {
        QFont boxFont(QStringLiteral("Liberation Serif"), 13);
        QApplication::setFont(boxFont, "QMessageBox");
        const QFont own = QApplication::font();
        QWidget plainWindow;
        QWidget madeWindow;
        for (QWidget* window : {&plainWindow, &madeWindow}) {
            window->setFont(toolkit::defaultFont());
            window->resize(200, 40);
        }
        const QString text = QStringLiteral("www.example.org");
        auto* plain = new QLineEdit(text, &plainWindow);
        QFont during;
        auto* made = toolkit::withApplicationFont(madeWindow.font(), [&] {
            during = QGuiApplication::font();
            return new QLineEdit(text, &madeWindow);
        });
        QCOMPARE(during, madeWindow.font());
        QCOMPARE(QApplication::font(), own);
        QCOMPARE(QApplication::font("QMessageBox"), boxFont);
        QCOMPARE(made->font(), plain->font());
        QCOMPARE(made->sizeHint(), plain->sizeHint());
        QCOMPARE(made->grab().toImage(), plain->grab().toImage());

        QVERIFY_THROWS_EXCEPTION(std::runtime_error, toolkit::withApplicationFont(madeWindow.font(), []() -> QWidget* {
                                     throw std::runtime_error("not made");
                                 }));
        QCOMPARE(QApplication::font(), own);
        QCOMPARE(QApplication::font("QMessageBox"), boxFont);
    }

    // Every size of the drawing, pixel for pixel as Qt makes a pixmap of its PNG.
    void iconHoldsEverySizeOfThePicture()
    {
        const QIcon icon = toolkit::applicationIcon();
        QList<QSize> sizes;
        for (const int size : toolkit::kAppIconSizes)
            sizes << QSize(size, size);
        QCOMPARE(icon.availableSizes(), sizes);
        for (const int size : toolkit::kAppIconSizes) {
            const QImage png(QStringLiteral(ICON_DIR "/%1x%1/apps/org.example.VeldorTeamPicker.png").arg(size));
            QVERIFY2(!png.isNull(), qPrintable(QString::number(size)));
            const QImage expected = QPixmap::fromImage(png).toImage();
            const QImage shown = icon.pixmap(QSize(size, size)).toImage();
            QCOMPARE(shown.size(), expected.size());
            QCOMPARE(shown.convertToFormat(expected.format()), expected);
        }
    }
};

QTEST_MAIN(FontsIconTest)
#include "fonts_icon_test.moc"
