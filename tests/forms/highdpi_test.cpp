// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on a screen scaled by 2 (QT_SCALE_FACTOR=2; the test runs
// unscaled as well): the layout stays in the same logical pixels, no text is
// cut off, and the button pictures come from pictures drawn at twice the size
// instead of being blown up.
#include "forms/change.h"
#include "forms/helppas.h"
#include "forms/hoofd.h"
#include "forms/info.h"
#include "support/fixedclock.h"
#include "support/scriptedasker.h"
#include "support/windows.h"
#include "support/workfolder.h"
#include "toolkit/controls/picturebutton.h"
#include "toolkit/guard.h"
#include "toolkit/questions/messagebox.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// Opens the program's windows by name and compares control positions, the size of a grabbed
// picture, the room for texts and the sizes of button pictures with what the scale demands. Before
// each test init() lays out a new folder with the shipped files and a new asker, and the windows
// are made after that; cleanup() then checks that no question went without an answer. For cut-off
// text, clipped() gathers readable complaints: labels are drawn and their stray pixels measured,
// buttons are judged by text width against the style's contents area.
void showAndWait(QWidget& window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

QString withoutMnemonic(QString text)
{
    // A doubled ampersand stands for a real one, so it is put aside as \x01 while the single ones
    // go: "A && &B" becomes "A & B".
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// How far the text of a label, drawn as the label draws it but unclipped,
// runs past the label's edges, in device pixels of the screen. Faint
// anti-aliasing at an edge does not count.
int inkPastTheEdges(const QLabel* label, const QString& shown, double scale)
{
    const QRect room = label->contentsRect();
    // A margin around the label's room catches the ink outside it. Text running further is lost at
    // the canvas edge, so the result is 40 logical pixels at most.
    const int spare = 40;
    QImage canvas((room.size() + QSize(2 * spare, 2 * spare)) * scale, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setFont(label->font());
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(spare, spare), room.size()), int(label->alignment()) | Qt::TextDontClip, shown);
    painter.end();
    // From here on all is in device pixels. For a label 100 wide at scale 2, inside runs from 80
    // to 279, because right() is the last pixel within; ink at 282 gives 3.
    const QRect inside(QPoint(spare, spare) * scale, room.size() * scale);
    int past = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) > 64 && !inside.contains(x, y))
                past = std::max({past, inside.left() - x, x - inside.right(), inside.top() - y, y - inside.bottom()});
    return past;
}

// The labels and buttons of a window whose text runs past their edges.
QStringList clipped(const QWidget& window)
{
    QStringList out;
    const double scale = window.devicePixelRatioF();
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->wordWrap() || label->text().isEmpty() || !label->isVisibleTo(&window))
            continue;
        // QLabel takes & as a mnemonic mark only when it has a buddy; otherwise the sign is drawn
        // and has to be measured too.
        const QString shown = label->buddy() ? withoutMnemonic(label->text()) : label->text();
        if (const int past = inkPastTheEdges(label, shown, scale))
            out << QStringLiteral("%1 \"%2\" runs %3 device pixels past its %4 x %5")
                       .arg(label->objectName(), label->text())
                       .arg(past)
                       .arg(label->contentsRect().width())
                       .arg(label->contentsRect().height());
    }
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(&window))
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetricsF metrics(button->font());
        double need = metrics.horizontalAdvance(withoutMnemonic(button->text()));
        if (!button->icon().isNull())
            need += button->iconSize().width() + 4;  // the style's gap between picture and caption
        // Both sides are in logical pixels. Text widths are fractional, so a quarter pixel is let
        // through: a need of 60.2 fits in 60, one of 60.3 does not.
        if (need > room.width() + 0.25)
            out << QStringLiteral("%1 \"%2\": needs %3, has %4")
                       .arg(button->objectName(), button->text())
                       .arg(need, 0, 'f', 1)
                       .arg(room.width());
    }
    return out;
}

}  // namespace

class HighDpiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkFolder> dir_;
    ScriptedAsker asker_;
    FixedClock clock_{((19 * 60 + 45) * 60 + 12) * 1000 + 345};

    // The :: is needed, since inside the class the plain name finds this member, which hides the
    // free function.
    std::unique_ptr<QWidget> makeWindow(const QString& name) { return ::makeWindow(name, asker_, clock_); }

    static double scale() { return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble(); }

private slots:
    void initTestCase() { toolkit::setApplicationTitle(QStringLiteral("Veldor Team Picker")); }

    // Runs before every test row. QFile::copy does not overwrite and would fail on a file already
    // there, so each row gets a new folder; the new asker drops what the row before left in the
    // old one.
    void init()
    {
        dir_ = std::make_unique<WorkFolder>();
        QVERIFY(dir_->isValid());
        // The league and help text the program ships.
        for (const char* name : {"belgium first division.lea", "readme.txt"})
            QVERIFY(QFile::copy(QStringLiteral(PROGRAM_DATA_DIR "/") + QString::fromLatin1(name),
                                dir_->filePath(QString::fromLatin1(name))));
        asker_ = ScriptedAsker();
    }

    void cleanup()
    {
        // No test in this class queues an answer, so a window that asks anything is caught here.
        QCOMPARE(asker_.unanswered, 0);
        dir_.reset();
    }

    void windowsKeepTheirLayout_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");  // one control, placed in logical pixels
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("main window") << "Main"
                                     << "BitBtn2" << QRect(528, 464, 97, 33);
        QTest::newRow("league editor") << "changeform"
                                       << "Nieuwlist" << QRect(144, 40, 150, 280);
        QTest::newRow("help window") << "Help"
                                     << "Memo1" << QRect(8, 16, 625, 385);
        QTest::newRow("coming-soon window") << "Infoform"
                                            << "Edit1" << QRect(88, 296, 121, 21);
    }
    void windowsKeepTheirLayout()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        auto form = makeWindow(window);
        showAndWait(*form);
        // Checked first: if the scale had not taken effect, the geometry would be right without
        // proving anything.
        QCOMPARE(form->devicePixelRatioF(), scale());
        QCOMPARE(form->findChild<QWidget*>(control)->geometry(), geometry);
        // Every device pixel is drawn: the picture of the window is `scale` times as large.
        const QPixmap picture = form->grab();
        QCOMPARE(picture.size(), form->size() * scale());
    }

    // The same windows serve both tests; the control and geometry columns go unused here.
    void noTextIsCutOff_data() { windowsKeepTheirLayout_data(); }
    void noTextIsCutOff()
    {
        QFETCH(QString, window);
        auto form = makeWindow(window);
        showAndWait(*form);
        const QStringList cut = clipped(*form);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    void messageBoxFitsItsText()
    {
        toolkit::MessageBox box(toolkit::BoxRequest{toolkit::BoxKind::Confirmation, QStringLiteral("Confirm"),
                                                    QStringLiteral("Do you want to save the current league"),
                                                    toolkit::BoxButton::Yes | toolkit::BoxButton::No});
        // run() blocks until the box ends, so the measuring is queued beforehand. The box is ended
        // before the check, as a failing QVERIFY2 leaves the lambda at once and would otherwise
        // keep run() from returning.
        QTimer::singleShot(0, &box, [&] {
            const QStringList cut = clipped(box);
            box.done(0);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        });
        box.run();
    }

    void picturesAreDrawnAtTwiceTheSize_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        for (const char* b : {"Helpbut", "Infobut", "Pick", "LoadBut", "BitBtn2"})
            QTest::newRow(qPrintable(QStringLiteral("main window ") + b)) << "Main" << QString::fromLatin1(b);
        QTest::newRow("editor BitBtn1") << "changeform"
                                        << "BitBtn1";
        QTest::newRow("help window BitBtn1") << "Help"
                                             << "BitBtn1";
    }
    void picturesAreDrawnAtTwiceTheSize()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        auto form = makeWindow(window);
        auto* b = form->findChild<toolkit::PictureButton*>(button);
        QVERIFY(b);
        QCOMPARE(b->iconSize(), QSize(16, 16));
        // The ratio 2.0 is passed in, so this holds in the unscaled run too. A 16 x 16 picture
        // could also yield this logical size; only the list of available sizes shows that a 32 x
        // 32 one is there, and the disabled state needs its own.
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            const QPixmap drawn = b->icon().pixmap(QSize(16, 16), 2.0, mode);
            QCOMPARE(drawn.deviceIndependentSize(), QSizeF(16, 16));
            QVERIFY2(b->icon().availableSizes(mode).contains(QSize(32, 32)), "no picture drawn at 32 x 32");
        }
    }

    // Pictures drawn at 32 x 32 have an alpha channel instead of a key colour.
    void largePictureKeepsItsColours()
    {
        QImage picture(32, 32, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        picture.setPixel(10, 10, qRgba(0, 0, 0, 255));
        // The half-transparent pixel shows that partial alpha survives the call.
        picture.setPixel(11, 10, qRgba(255, 0, 0, 128));
        const QImage keyed = toolkit::PictureButton::withTransparentKey(picture);
        QCOMPARE(keyed.pixel(10, 10), qRgba(0, 0, 0, 255));
        QCOMPARE(qAlpha(keyed.pixel(11, 10)), 128);
        // Greyed, its etched shadow lies two pixels off, as one pixel does at 16 x 16.
        const QImage grey = toolkit::PictureButton::greyed(keyed);
        // The black pixel at (10, 10) turns grey and its white shadow lands at (12, 12). The clear
        // pixel at (11, 11) rules out a shadow one pixel off.
        QCOMPARE(grey.pixel(10, 10), qRgba(128, 128, 128, 255));
        QCOMPARE(grey.pixel(12, 12), qRgba(255, 255, 255, 255));
        QCOMPARE(qAlpha(grey.pixel(11, 11)), 0);
    }
};

// Qt reads QT_SCALE_FACTOR while the application object is made, so the variable has to be in the
// environment before the program starts.
QTEST_MAIN(HighDpiTest)
#include "highdpi_test.moc"
