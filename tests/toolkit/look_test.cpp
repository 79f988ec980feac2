// SPDX-License-Identifier: GPL-3.0-or-later
// What the controls look like under any palette and scale factor: fixed
// text colours that stay readable, the track bar's ticks and its click band.
// The test runs at several scale factors (QT_SCALE_FACTOR from the test
// command).
#include "toolkit/controls/trackbar.h"
#include "toolkit/desktop/colours.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QtTest>

#include <cmath>

namespace {

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(50, 50, 50));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
    dark.setColor(QPalette::Base, QColor(45, 45, 45));
    dark.setColor(QPalette::Text, QColor(238, 238, 236));
    dark.setColor(QPalette::Button, QColor(60, 60, 60));
    dark.setColor(QPalette::ButtonText, QColor(238, 238, 236));
    return dark;
}

// The players control as the main window has it.
void setUp(toolkit::TrackBar& bar)
{
    bar.setGeometry(0, 0, 680, 33);
    bar.setRange(1, 16);
    bar.setValue(1);
    bar.setTickPosition(QSlider::TicksBelow);
    bar.setTickInterval(1);
    bar.setSingleStep(1);
    bar.setPageStep(2);
}

struct Run {
    int first;
    int width;
};

// Runs of device-pixel columns, on one row of the picture, whose colour is
// near `ink`.
QList<Run> inkRuns(const QImage& picture, int y, const QColor& ink)
{
    QList<Run> runs;
    for (int x = 0; x < picture.width(); ++x) {
        const QColor c = picture.pixelColor(x, y);
        const int distance = std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) +
                             std::abs(c.blue() - ink.blue());
        if (distance >= 60)
            continue;
        if (!runs.isEmpty() && runs.back().first + runs.back().width == x)
            ++runs.back().width;
        else
            runs.append({x, 1});
    }
    return runs;
}

}  // namespace

class LookTest : public QObject {
    Q_OBJECT

private slots:
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same colour") << QColor(0, 0, 128) << QColor(0, 0, 128) << 1.0;
        QTest::newRow("navy on a dark window") << QColor(0, 0, 128) << QColor(50, 50, 50) << 1.25;
        QTest::newRow("navy on the light face") << QColor(0, 0, 128) << QColor(240, 240, 240) << 14.05;
        QTest::newRow("yellow on dark green") << QColor(Qt::yellow) << QColor(0, 106, 0) << 6.39;
    }
    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QCOMPARE(std::round(toolkit::contrastRatio(a, b) * 100) / 100, ratio);
        QCOMPARE(toolkit::contrastRatio(b, a), toolkit::contrastRatio(a, b));
    }

    void readableOnKeepsTheHue_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("navy on the light face") << QColor(0, 0, 128) << QColor(240, 240, 240) << true;
        QTest::newRow("navy on a dark window") << QColor(0, 0, 128) << QColor(50, 50, 50) << false;
        QTest::newRow("navy on black") << QColor(0, 0, 128) << QColor(Qt::black) << false;
        QTest::newRow("navy on mid grey") << QColor(0, 0, 128) << QColor(118, 118, 118) << false;
        QTest::newRow("yellow on white") << QColor(Qt::yellow) << QColor(Qt::white) << false;
        QTest::newRow("red on a dark window") << QColor(180, 0, 0) << QColor(35, 35, 35) << false;
    }
    void readableOnKeepsTheHue()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        QFETCH(bool, unchanged);
        const QColor shown = toolkit::readableOn(text, background);
        QCOMPARE(shown == text, unchanged);
        // Drawn in 8 bits a channel, as on the screen.
        const QColor drawn(shown.red(), shown.green(), shown.blue());
        QVERIFY2(toolkit::contrastRatio(drawn, background) >= toolkit::kReadableContrast,
                 qPrintable(QStringLiteral("%1 on %2: %3")
                                .arg(drawn.name(), background.name())
                                .arg(toolkit::contrastRatio(drawn, background))));
        QVERIFY2(std::abs(drawn.hslHue() - text.hslHue()) <= 2, qPrintable(drawn.name()));
    }

    // A click anywhere beside the thumb, at any height of the control,
    // pages towards it by 2; a click on the thumb does not.
    void clickBesideTheThumbAtAnyHeight()
    {
        toolkit::TrackBar bar;
        setUp(bar);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QStringList missed;
        for (int y = 0; y < bar.height(); ++y) {
            bar.setValue(9);
            QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 20, y));
            const int right = bar.value();
            bar.setValue(9);
            QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(20, y));
            const int left = bar.value();
            if (right != 11 || left != 7)
                missed << QStringLiteral("y %1: right %2, left %3").arg(y).arg(right).arg(left);
        }
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral("; "))));
        bar.setValue(9);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.tickX(9), bar.height() / 2));
        QCOMPARE(bar.value(), 9);
    }

    // Sixteen ticks of one width each, on whole device pixels, in the text
    // colour of the palette, which reads on its window light or dark.
    void ticksEvenAndVisible_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light palette") << false;
        QTest::newRow("dark palette") << true;
    }
    void ticksEvenAndVisible()
    {
        QFETCH(bool, dark);
        toolkit::TrackBar bar;
        if (dark)
            bar.setPalette(darkPalette());
        bar.setAutoFillBackground(true);
        setUp(bar);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QImage picture = bar.grab().toImage();
        const double scale = bar.devicePixelRatioF();
        const QColor ink = bar.palette().color(QPalette::WindowText);
        const QColor window = bar.palette().color(QPalette::Window);
        QVERIFY(toolkit::contrastRatio(ink, window) >= 3);
        // Two logical pixels above the bottom, inside every tick.
        const QList<Run> runs = inkRuns(picture, int(std::round((bar.height() - 2) * scale)), ink);
        QCOMPARE(runs.size(), 16);
        for (const Run& run : runs)
            QCOMPARE(run.width, std::max(1, int(std::floor(scale))));
        for (int v = 1; v <= 16; ++v)
            QVERIFY(std::abs(runs[v - 1].first - bar.tickX(v) * scale) <= 1);
    }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"
