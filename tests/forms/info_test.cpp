// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/info.h"
#include "support/scriptedasker.h"
#include "toolkit/desktop/colours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QtTest>

namespace {

// The address the window offers to copy, as the status bars show it.
const QString kAddress = QStringLiteral("www.example.org/teampicker");

void showAndActivate(QWidget& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// A dark palette as a dark desktop theme gives, its window rgb(50, 50, 50).
QPalette darkPalette()
{
    QPalette dark(QColor(60, 60, 60), QColor(50, 50, 50));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
    dark.setColor(QPalette::Text, QColor(238, 238, 236));
    dark.setColor(QPalette::Base, QColor(45, 45, 45));
    return dark;
}

// The best contrast any pixel of the widget's picture has with its
// window's background: that of the text's own colour where the text is drawn.
double drawnContrast(QWidget* widget)
{
    const QImage picture = widget->grab().toImage();
    const QColor background = widget->window()->palette().color(QPalette::Window);
    double best = 1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            best = std::max(best, toolkit::contrastRatio(picture.pixelColor(x, y), background));
    return best;
}

}  // namespace

class InfoTest : public QObject {
    Q_OBJECT

private slots:
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("Label1") << "Label1" << QRect(16, 16, 249, 38) << "Coming soon :";
        QTest::newRow("Label2") << "Label2" << QRect(24, 304, 50, 13) << "More info :";
        QTest::newRow("Label4") << "Label4" << QRect(288, 8, 135, 298) << "?";
        QTest::newRow("Edit1") << "Edit1" << QRect(88, 296, 121, 21) << kAddress;
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        TInfoform info;
        auto* control = info.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->pos(), geometry.topLeft());
        QCOMPARE(control->height(), geometry.height());
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // Labels widen where a stand-in font needs it, never narrower than laid out.
            QVERIFY(label->width() >= geometry.width());
            QVERIFY(label->width() >= label->sizeHint().width() || label->width() == geometry.width());
            QCOMPARE(label->text(), text);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        } else {
            QCOMPARE(control->geometry(), geometry);
            QCOMPARE(qobject_cast<QLineEdit*>(control)->text(), text);
        }
    }

    void window()
    {
        TInfoform info;
        showAndActivate(info);
        QCOMPARE(info.windowTitle(), QStringLiteral("Coming Soon ..."));
        QCOMPARE(info.frameGeometry().size(), QSize(544, 375));
        QVERIFY(info.minimumSize() != info.maximumSize());
        QVERIFY(info.findChildren<QAbstractButton*>().isEmpty());

        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint centred(area.left() + std::max(0, (area.width() - 544) / 2),
                             area.top() + std::max(0, (area.height() - 375) / 2));
        QCOMPARE(info.frameGeometry().topLeft(), centred);
        info.move(area.topLeft() + QPoint(3, 4));
        info.hide();
        showAndActivate(info);
        QCOMPARE(info.frameGeometry().topLeft(), area.topLeft() + QPoint(3, 4));
    }

    void fontsColoursAndPointer()
    {
        TInfoform info;
        auto* title = info.findChild<QLabel*>(QStringLiteral("Label1"));
        auto* mark = info.findChild<QLabel*>(QStringLiteral("Label4"));
        auto* more = info.findChild<QLabel*>(QStringLiteral("Label2"));

        // A font names the family the window asks for where it is installed,
        // and otherwise starts at the stand-in, so no fallback search runs.
        const auto firstFamily = [](const QString& named) {
            return QFontDatabase::hasFamily(named) ? named : QStringLiteral("Liberation Serif");
        };
        QCOMPARE(title->font().families().value(0), firstFamily(QStringLiteral("Bertram LET")));
        QCOMPARE(title->font().pixelSize(), 32);
        QVERIFY(title->font().italic());
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QCOMPARE(title->cursor().shape(), Qt::WaitCursor);  // the hourglass, not arrow and hourglass

        QCOMPARE(mark->font().families().value(0), firstFamily(QStringLiteral("PrincetownD")));
        QCOMPARE(mark->font().pixelSize(), 267);
        QVERIFY(!mark->font().italic());
        QVERIFY(!mark->font().bold());
        QCOMPARE(QFontInfo(mark->font()).weight(), int(QFont::Normal));
        QCOMPARE(mark->palette().color(QPalette::WindowText), info.palette().color(QPalette::WindowText));
        QCOMPARE(mark->cursor().shape(), Qt::ArrowCursor);

        // Where the named faces are missing, the shipped ones stand in,
        // whatever else the machine has installed.
        if (!QFontDatabase::hasFamily(QStringLiteral("Bertram LET"))) {
            QCOMPARE(QFontInfo(title->font()).family(), QStringLiteral("Liberation Serif"));
            QVERIFY(QFontInfo(title->font()).italic());
            QCOMPARE(QFontInfo(title->font()).styleName(), QStringLiteral("Italic"));
        }
        if (!QFontDatabase::hasFamily(QStringLiteral("PrincetownD")))
            QCOMPARE(QFontInfo(mark->font()).family(), QStringLiteral("Liberation Serif"));
        if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")))
            QCOMPARE(QFontInfo(info.font()).family(), QStringLiteral("Liberation Sans"));

        QCOMPARE(more->font(), info.font());
        QCOMPARE(more->font().pixelSize(), 11);
    }

    // "Coming soon :" stays navy where navy reads, and is lightened in its
    // own hue on a dark window, also when the palette changes while the
    // window exists.
    void titleReadableInAnyPalette_data()
    {
        QTest::addColumn<bool>("darkBefore");
        QTest::addColumn<bool>("darkAfter");
        QTest::newRow("light palette") << false << false;
        QTest::newRow("dark palette") << true << true;
        QTest::newRow("turned dark while open") << false << true;
        QTest::newRow("turned light while open") << true << false;
    }
    void titleReadableInAnyPalette()
    {
        QFETCH(bool, darkBefore);
        QFETCH(bool, darkAfter);
        const QPalette original = QApplication::palette();
        auto restore = qScopeGuard([&] { QApplication::setPalette(original); });
        QApplication::setPalette(darkBefore ? darkPalette() : original);
        TInfoform info;
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        QApplication::setPalette(darkAfter ? darkPalette() : original);
        QCoreApplication::processEvents();
        auto* title = info.findChild<QLabel*>(QStringLiteral("Label1"));
        const QColor text = title->palette().color(QPalette::WindowText);
        const QColor window = info.palette().color(QPalette::Window);
        QCOMPARE(window, QApplication::palette().color(QPalette::Window));
        QVERIFY2(toolkit::contrastRatio(text, window) >= 4.5, qPrintable(text.name() + " on " + window.name()));
        QVERIFY(drawnContrast(title) >= 4.5);
        QCOMPARE(text.hslHue(), 240);  // navy's own hue
        if (!darkAfter)
            QCOMPARE(text, QColor(0, 0, 128));
    }

    void addressIsFocusedAndSelectedOnEveryShowing()
    {
        TInfoform info;
        auto* edit = info.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        QVERIFY(edit->isReadOnly());

        for (int showing = 0; showing < 3; ++showing) {
            // The offscreen platform activates a window only on its first
            // showing; the modal test below sees the application's focus.
            info.show();
            QVERIFY(QTest::qWaitForWindowExposed(&info));
            QCOMPARE(info.focusWidget(), edit);
            QCOMPARE(edit->selectedText(), kAddress);

            // Whatever the user did to the selection, the next showing selects all again.
            edit->setSelection(2, 3);
            QCOMPARE(edit->selectedText().size(), 3);
            QTest::keyClicks(edit, "typed");
            QCOMPARE(edit->text(), kAddress);  // read-only
            info.hide();
        }
    }

    void modalShowingSelectsTheAddress()
    {
        TInfoform info;
        auto* edit = info.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        for (int showing = 0; showing < 2; ++showing) {
            bool seen = false;
            QTimer::singleShot(0, &info, [&] {
                QTRY_VERIFY(info.isVisible());
                QVERIFY(info.isModal());
                QTRY_COMPARE(QApplication::focusWidget(), edit);
                QCOMPARE(edit->selectedText(), kAddress);
                edit->deselect();
                seen = true;
                info.close();
            });
            info.exec();
            QVERIFY(seen);
            QVERIFY(!info.isVisible());
        }
    }
};

QTEST_MAIN(InfoTest)
#include "info_test.moc"
