// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on screens scaled by fractions as by whole numbers (the test
// command runs it at 1, 1.25, 1.5, 1.75 and 2): list boxes keep all four
// borders on whole device pixels, and each button picture is drawn from the
// picture nearest its size on the screen, clear of its caption.
#include "forms/change.h"
#include "forms/hoofd.h"
#include "support/fixedclock.h"
#include "support/scriptedasker.h"
#include "support/workfolder.h"
#include "toolkit/controls/listbox.h"
#include "toolkit/controls/picturebutton.h"

#include <QtTest>

#include <cmath>
#include <optional>

namespace {

void showAndWait(QWidget& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// The device pixels a widget covers whole in its window's picture.
QRect wholeDevicePixels(const QWidget* widget, double scale)
{
    const QRectF device(QPointF(widget->mapTo(widget->window(), QPoint(0, 0))) * scale, QSizeF(widget->size()) * scale);
    const int left = int(std::ceil(device.left() - 0.01));
    const int top = int(std::ceil(device.top() - 0.01));
    return QRect(QPoint(left, top),
                 QPoint(int(std::floor(device.right() + 0.01)) - 1, int(std::floor(device.bottom() + 0.01)) - 1));
}

// How many pixels of a line of the picture are not the viewport's white.
int darkPixels(const QImage& picture, QPoint from, QPoint step, int count)
{
    int dark = 0;
    for (int i = 0; i < count; ++i) {
        const QPoint p = from + step * i;
        if (qGray(picture.pixel(p)) < 230)
            ++dark;
    }
    return dark;
}

}  // namespace

class ScalesTest : public QObject {
    Q_OBJECT

private:
    // Each side of each list box: one of its two outermost lines of whole
    // device pixels is border all along, not the rows' background.
    static QStringList missingBorders(QWidget& window)
    {
        const QImage picture = window.grab().toImage();
        const double scale = window.devicePixelRatioF();
        QStringList missing;
        for (const toolkit::ListBox* list : window.findChildren<toolkit::ListBox*>()) {
            const QRect r = wholeDevicePixels(list, scale);
            // Away from the corners, where a scroll bar might stand.
            const int across = r.width() / 2;
            const int down = r.height() / 2;
            const struct {
                const char* side;
                QPoint from, step;
                int count;
            } sides[] = {
                {"top", QPoint(r.left() + r.width() / 4, r.top()), QPoint(1, 0), across},
                {"bottom", QPoint(r.left() + r.width() / 4, r.bottom()), QPoint(1, 0), across},
                {"left", QPoint(r.left(), r.top() + r.height() / 4), QPoint(0, 1), down},
                {"right", QPoint(r.right(), r.top() + r.height() / 4), QPoint(0, 1), down},
            };
            for (const auto& side : sides) {
                // One line in from the edge: towards the middle.
                const QPoint inward = side.step.x() ? QPoint(0, side.from.y() == r.top() ? 1 : -1)
                                                    : QPoint(side.from.x() == r.left() ? 1 : -1, 0);
                const int outer = darkPixels(picture, side.from, side.step, side.count);
                const int inner = darkPixels(picture, side.from + inward, side.step, side.count);
                if (outer < side.count && inner < side.count)
                    missing << QStringLiteral("%1 %2: %3 and %4 of %5")
                                   .arg(list->objectName(), side.side)
                                   .arg(outer)
                                   .arg(inner)
                                   .arg(side.count);
            }
        }
        return missing;
    }

private slots:
    void listBoxesKeepAllBorders()
    {
        WorkFolder work;
        QVERIFY(work.isValid());
        QVERIFY(work.write(QStringLiteral("belgium first division.lea"), "Genk\r\nEupen\r\n"));
        QVERIFY(work.write(QStringLiteral("readme.txt"), "help\r\n"));
        ScriptedAsker asker;
        FixedClock clock{0};
        TMain main(asker, clock);
        showAndWait(main);
        Tchangeform editor(asker);
        showAndWait(editor);
        QStringList missing = missingBorders(main) + missingBorders(editor);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
        editor.hide();
    }

    // Each picture button draws the picture nearest its size on the screen
    // pixel for pixel, and its caption's ink starts clear of the picture.
    void picturesSharpAndClearOfTheirCaptions_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picture");
        QTest::newRow("Help") << "Helpbut"
                              << ":/forms/help";
        QTest::newRow("Load League") << "LoadBut"
                                     << ":/forms/load";
        QTest::newRow("Close") << "BitBtn2"
                               << ":/toolkit/close";
    }
    void picturesSharpAndClearOfTheirCaptions()
    {
        QFETCH(QString, button);
        QFETCH(QString, picture);
        WorkFolder work;
        QVERIFY(work.isValid());
        ScriptedAsker asker;
        asker.answerFile(std::nullopt);  // no default league here
        FixedClock clock{0};
        TMain main(asker, clock);
        showAndWait(main);
        const double scale = main.devicePixelRatioF();
        auto* b = main.findChild<toolkit::PictureButton*>(button);
        QVERIFY(b);

        // 16 pixels on the screen: 20 at 1.25 take the small picture, 24
        // and more the large one.
        const bool large = 16 * scale > 22;
        QCOMPARE(b->nearestPictureSize(), large ? 32 : 16);
        QImage expected(picture + (large ? "@2x.png" : ".png"));
        QVERIFY(!expected.isNull());
        expected.setDevicePixelRatio(1);
        expected = toolkit::PictureButton::withTransparentKey(expected);

        const QImage shot = main.grab().toImage();
        const QPointF corner = (b->pictureRect().topLeft() + QPointF(b->mapTo(&main, QPoint(0, 0)))) * scale;
        const QPoint at(qRound(corner.x()), qRound(corner.y()));
        QVERIFY(std::abs(corner.x() - at.x()) < 0.01 && std::abs(corner.y() - at.y()) < 0.01);
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (qAlpha(expected.pixel(x, y)) == 255 && shot.pixel(at + QPoint(x, y)) != expected.pixel(x, y))
                    ++differing;
        QCOMPARE(differing, 0);

        // The caption's first dark column, right of the picture.
        const int pictureEnd = at.x() + expected.width();
        const QRect device(QPointF(QPointF(b->mapTo(&main, QPoint(0, 0))) * scale).toPoint(), b->size() * scale);
        int firstInk = -1;
        for (int x = pictureEnd; x < device.right() && firstInk < 0; ++x)
            for (int y = device.top() + 4; y < device.bottom() - 4; ++y)
                if (qGray(shot.pixel(x, y)) < 128) {
                    firstInk = x;
                    break;
                }
        QVERIFY(firstInk > 0);
        QVERIFY2(firstInk - pictureEnd >= std::floor(2 * scale),
                 qPrintable(QStringLiteral("caption %1 device pixels from the picture").arg(firstInk - pictureEnd)));
    }
};

QTEST_MAIN(ScalesTest)
#include "scales_test.moc"
