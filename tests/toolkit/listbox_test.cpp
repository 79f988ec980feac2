// The list box works out rows from positions; a stock QListView set up as
// the list box used to be lays them out row by row. Both are worked with the
// same keys, clicks and scrolling, and must end in the same state.
#include "toolkit/listbox.h"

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

// "key" steps: down up pgdn pgup home end, each optionally shift+ or ctrl+;
// "click N" clicks the row drawn at N pixels from the viewport's top;
// "scroll N" sets the scroll bar; "wheel" turns the wheel one notch down.
void work(QListView& view, const QString& script)
{
    static const QHash<QString, Qt::Key> keys{{"down", Qt::Key_Down}, {"up", Qt::Key_Up},
                                              {"pgdn", Qt::Key_PageDown}, {"pgup", Qt::Key_PageUp},
                                              {"home", Qt::Key_Home}, {"end", Qt::Key_End},
                                              {"space", Qt::Key_Space}};
    for (const QString& step : script.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        QStringList parts = step.split(QLatin1Char(' '));
        QString stroke = parts.takeFirst();
        Qt::KeyboardModifiers modifiers;
        if (stroke.startsWith(QLatin1String("shift+"))) {
            modifiers |= Qt::ShiftModifier;
            stroke = stroke.mid(6);
        } else if (stroke.startsWith(QLatin1String("ctrl+"))) {
            modifiers |= Qt::ControlModifier;
            stroke = stroke.mid(5);
        }
        if (stroke == QLatin1String("click")) {
            QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, QPoint(20, parts.value(0).toInt()));
        } else if (stroke == QLatin1String("scroll")) {
            view.verticalScrollBar()->setValue(parts.value(0).toInt());
        } else if (stroke == QLatin1String("wheel")) {
            const QPoint at = view.viewport()->rect().center();
            QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view.viewport(), &wheel);
        } else {
            QVERIFY2(keys.contains(stroke), qPrintable(QStringLiteral("unknown step ") + step));
            QTest::keyClick(&view, keys.value(stroke), modifiers);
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
        QTest::newRow("arrows") << 100 << true << "down; down; down; up";
        QTest::newRow("page down and up") << 100 << true << "down; pgdn; pgdn; pgup";
        QTest::newRow("page down to the end") << 100 << true << "end; pgup; pgdn; pgdn";
        QTest::newRow("page up to the top") << 100 << true << "pgdn; pgdn; pgup; pgup; pgup";
        QTest::newRow("home and end") << 100 << true << "end; home; end";
        QTest::newRow("shift ranges") << 100 << true << "click 20; shift+pgdn; shift+down; shift+up";
        QTest::newRow("shift to the end") << 100 << true << "click 40; shift+end";
        QTest::newRow("ctrl picks rows") << 100 << true << "click 5; ctrl+down; ctrl+down; ctrl+space; ctrl+pgdn; ctrl+space";
        QTest::newRow("clicks after scrolling") << 100 << true << "scroll 30; click 100; shift+click 200; ctrl+click 5";
        QTest::newRow("click below the last row") << 5 << true << "click 20; click 200; shift+click 250";
        QTest::newRow("wheel") << 100 << true << "wheel; wheel; click 50";
        QTest::newRow("scroll past the end") << 100 << true << "scroll 1000; click 270";
        QTest::newRow("fewer rows than fit") << 10 << true << "pgdn; pgdn; pgup; end";
        QTest::newRow("single selection") << 100 << false << "click 30; pgdn; shift+down; ctrl+click 60; end";
        QTest::newRow("empty list") << 0 << true << "down; pgdn; end; click 10";
        QTest::newRow("a million rows") << 1'000'000 << true << "end; pgup; shift+home; click 100";
    }

    void behavesAsAStockListView()
    {
        QFETCH(int, rows);
        QFETCH(bool, extended);
        QFETCH(QString, script);
        std::vector<std::string> names;
        std::vector<std::string_view> views;
        for (int i = 0; i < rows; ++i)
            names.push_back("Club " + std::to_string(100000000 + i));
        views.assign(names.begin(), names.end());
        league::TeamList list(league::ListKind::Plain);
        list.assign(views);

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
        list.assign(std::vector<std::string_view>(names.begin(), names.end()));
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
