// SPDX-License-Identifier: GPL-3.0-or-later
// The list box works out rows from positions; a stock QListView set up as
// the list box used to be lays them out row by row. Both are worked with the
// same keys, clicks and scrolling, and must end in the same state.
#include "toolkit/listbox.h"

#include "support/teamlists.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>

#include <string>
#include <vector>

namespace {

class FixedRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), toolkit::ListBox::kRowHeight};
    }
};

struct State {
    int current;
    QList<int> selected;
    int scroll, scrollMax, pageStep;
    QRect currentRect;
    int rowAtMiddle;

    bool operator==(const State&) const = default;
};

char* toString(const State& s)
{
    QString selected;
    for (int r : s.selected)
        selected += QString::number(r) + QLatin1Char(' ');
    return qstrdup(qPrintable(QStringLiteral("current %1, selected [%2], scroll %3 of %4 (page %5), rect %6,%7 %8x%9, "
                                             "middle row %10")
                                  .arg(s.current)
                                  .arg(selected)
                                  .arg(s.scroll)
                                  .arg(s.scrollMax)
                                  .arg(s.pageStep)
                                  .arg(s.currentRect.x())
                                  .arg(s.currentRect.y())
                                  .arg(s.currentRect.width())
                                  .arg(s.currentRect.height())
                                  .arg(s.rowAtMiddle)));
}

State stateOf(QListView& view)
{
    QList<int> selected;
    for (const QModelIndex& i : view.selectionModel()->selectedIndexes())
        selected << i.row();
    std::sort(selected.begin(), selected.end());
    const QModelIndex current = view.currentIndex();
    return {current.row(),
            selected,
            view.verticalScrollBar()->value(),
            view.verticalScrollBar()->maximum(),
            view.verticalScrollBar()->pageStep(),
            view.visualRect(current),
            view.indexAt(view.viewport()->rect().center()).row()};
}

// Steps: a key as Qt names it ("Down", "Shift+PgDown", "Ctrl+Space");
// "click N" clicks the row drawn at N pixels from the viewport's top, and
// "Shift click N", "Ctrl click N" with the key held; "scroll N" sets the
// scroll bar; "wheel" turns the wheel one notch down.
void work(QListView& view, const QString& script)
{
    for (const QString& step : script.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words.contains(QLatin1String("click"))) {
            const Qt::KeyboardModifiers held = words.first() == QLatin1String("Shift")  ? Qt::ShiftModifier
                                               : words.first() == QLatin1String("Ctrl") ? Qt::ControlModifier
                                                                                        : Qt::NoModifier;
            QTest::mouseClick(view.viewport(), Qt::LeftButton, held, QPoint(20, words.last().toInt()));
        } else if (words.first() == QLatin1String("scroll")) {
            view.verticalScrollBar()->setValue(words.last().toInt());
        } else if (words.first() == QLatin1String("wheel")) {
            const QPoint at = view.viewport()->rect().center();
            QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view.viewport(), &wheel);
        } else {
            const QKeySequence key(step);
            QVERIFY2(key.count() == 1 && key[0].key() != Qt::Key_unknown,
                     qPrintable(QStringLiteral("unknown step ") + step));
            QTest::keyClick(&view, key[0].key(), key[0].keyboardModifiers());
        }
    }
}

}  // namespace

class ListBoxTest : public QObject {
    Q_OBJECT
private slots:
    void behavesAsAStockListView_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<QString>("script");
        QTest::newRow("arrows") << 100 << true << "Down; Down; Down; Up";
        QTest::newRow("page down and up") << 100 << true << "Down; PgDown; PgDown; PgUp";
        QTest::newRow("page down to the end") << 100 << true << "End; PgUp; PgDown; PgDown";
        QTest::newRow("page up to the top") << 100 << true << "PgDown; PgDown; PgUp; PgUp; PgUp";
        QTest::newRow("home and end") << 100 << true << "End; Home; End";
        QTest::newRow("shift ranges") << 100 << true << "click 20; Shift+PgDown; Shift+Down; Shift+Up";
        QTest::newRow("shift to the end") << 100 << true << "click 40; Shift+End";
        QTest::newRow("ctrl picks rows") << 100 << true
                                         << "click 5; Ctrl+Down; Ctrl+Down; Ctrl+Space; Ctrl+PgDown; Ctrl+Space";
        QTest::newRow("clicks after scrolling") << 100 << true << "scroll 30; click 100; Shift click 200; Ctrl click 5";
        QTest::newRow("click below the last row") << 5 << true << "click 20; click 200; Shift click 250";
        QTest::newRow("wheel") << 100 << true << "wheel; wheel; click 50";
        QTest::newRow("scroll past the end") << 100 << true << "scroll 1000; click 270";
        QTest::newRow("fewer rows than fit") << 10 << true << "PgDown; PgDown; PgUp; End";
        QTest::newRow("single selection") << 100 << false << "click 30; PgDown; Shift+Down; Ctrl click 60; End";
        QTest::newRow("empty list") << 0 << true << "Down; PgDown; End; click 10";
        QTest::newRow("a million rows") << 1'000'000 << true << "End; PgUp; Shift+Home; click 100";
    }

    void behavesAsAStockListView()
    {
        QFETCH(int, rows);
        QFETCH(bool, extended);
        QFETCH(QString, script);
        std::vector<std::string> names;
        for (int i = 0; i < rows; ++i)
            names.push_back("Club " + std::to_string(100000000 + i));
        league::TeamList list(league::ListKind::Plain);
        assignNames(list, names);

        toolkit::ListBox box(list);
        // The stock view shows the same rows, set up as the list box was.
        league::TeamList same(league::ListKind::Plain);
        same.shareFrom(list);
        QListView stock;
        stock.setModel(new toolkit::TeamListModel(same, &stock));
        stock.setItemDelegate(new FixedRows(&stock));
        stock.setUniformItemSizes(true);
        stock.setLayoutMode(QListView::SinglePass);
        stock.setEditTriggers(QAbstractItemView::NoEditTriggers);
        stock.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        stock.setTextElideMode(Qt::ElideNone);

        for (QListView* view : {static_cast<QListView*>(&box), &stock}) {
            view->setSelectionMode(extended ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
            view->resize(150, 280);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
            view->setFocus();
        }
        QCOMPARE(stateOf(box), stateOf(stock));
        work(box, script);
        work(stock, script);
        QCOMPARE(stateOf(box), stateOf(stock));
    }

    void paintsAsAStockListView()
    {
        std::vector<std::string> names;
        for (int i = 0; i < 40; ++i)
            names.push_back("Club " + std::to_string(i));
        league::TeamList list(league::ListKind::Plain);
        assignNames(list, names);
        toolkit::ListBox box(list);
        QListView stock;
        stock.setModel(box.model());
        stock.setItemDelegate(new FixedRows(&stock));
        stock.setUniformItemSizes(true);
        stock.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        stock.setTextElideMode(Qt::ElideNone);
        stock.setSelectionModel(box.selectionModel());
        for (QListView* view : {static_cast<QListView*>(&box), &stock}) {
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
            view->resize(150, 280);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
        }
        box.selectionModel()->select(QItemSelection(box.model()->index(3, 0), box.model()->index(5, 0)),
                                     QItemSelectionModel::Select);
        box.verticalScrollBar()->setValue(2);
        stock.verticalScrollBar()->setValue(2);
        QCOMPARE(box.grab().toImage(), stock.grab().toImage());
    }
};

QTEST_MAIN(ListBoxTest)
#include "listbox_test.moc"
