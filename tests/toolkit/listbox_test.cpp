// SPDX-License-Identifier: GPL-3.0-or-later
// The list box works out rows from positions; a stock QListView set up as
// the list box used to be lays them out row by row. Both are worked with the
// same keys, clicks and scrolling, and must end in the same state.
#include "toolkit/controls/listbox.h"

#include "support/stocklist.h"
#include "support/teamlists.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Holds plain numbers and a rectangle rather than model indexes, since each view in the key and
// click test has a model of its own, and indexes of different models never compare equal.
struct State {
    int current;
    QList<int> selected;
    int scroll, scrollMax, pageStep;
    QRect currentRect;
    int rowAtMiddle;

    // Covers every member, so a field added here joins the comparison by itself. toString() has to
    // be extended by hand, or a failure in the new field prints two lines that look the same.
    bool operator==(const State&) const = default;
};

// QCOMPARE finds this through the argument's namespace, so it must stay beside State. QtTest frees
// the returned text with delete[], which is what qstrdup() calls for.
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

// A view with no current row gives -1 as its row, and so does a viewport whose middle lies on no
// row. The rectangle is in viewport coordinates, so it changes with the scroll position as well as
// with the row.
State stateOf(QListView& view)
{
    QList<int> selected;
    for (const QModelIndex& i : view.selectionModel()->selectedIndexes())
        selected << i.row();
    // The selection model returns rows in the order of its ranges, which depends on how they were
    // selected. Sorted, 30-40 picked before 2-4 equals the same rows picked the other way round.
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
    // The separator is a semicolon and a space together. An empty script has no parts, so it
    // leaves the view as it is.
    for (const QString& step : script.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        const QStringList words = step.split(QLatin1Char(' '));
        // Looked for anywhere in the step because a modifier may stand in front: "Shift click 200"
        // splits into Shift, click and 200, and the last word is the offset. "Ctrl+Space" has no
        // blank and stays one word, so it falls through to the key branch.
        if (words.contains(QLatin1String("click"))) {
            const Qt::KeyboardModifiers held = words.first() == QLatin1String("Shift")  ? Qt::ShiftModifier
                                               : words.first() == QLatin1String("Ctrl") ? Qt::ControlModifier
                                                                                        : Qt::NoModifier;
            // Sent to the viewport, the child widget that takes an item view's mouse input. The
            // offset is in pixels, so the two views hit the same row only while their row heights
            // and scroll positions agree.
            QTest::mouseClick(view.viewport(), Qt::LeftButton, held, QPoint(20, words.last().toInt()));
        } else if (words.first() == QLatin1String("scroll")) {
            // The scroll bar clamps the value to its range, so "scroll 1000" on a shorter range
            // stops at the maximum.
            view.verticalScrollBar()->setValue(words.last().toInt());
        } else if (words.first() == QLatin1String("wheel")) {
            const QPoint at = view.viewport()->rect().center();
            // Wheel angles come in eighths of a degree: 120 is 15 degrees, one notch of a common
            // mouse, and a negative value turns it down. sendEvent() delivers at once, so the
            // wheel has been handled before the next step runs.
            QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view.viewport(), &wheel);
        } else {
            const QKeySequence key(step);
            // Catches a misspelt step, which would otherwise be a key press that does nothing in
            // both views and let them agree. The failure is recorded, but QVERIFY2 returns from
            // this function only; the calling test goes on to its next line.
            QVERIFY2(key.count() == 1 && key[0].key() != Qt::Key_unknown,
                     qPrintable(QStringLiteral("unknown step ") + step));
            QTest::keyClick(&view, key[0].key(), key[0].keyboardModifiers());
        }
    }
}

// Counting from 100000000 keeps the number at nine digits for a million rows, "Club 100000000" to
// "Club 100999999". The names are all different, of one length, and sort in row order.
std::vector<std::string> clubNames(int rows)
{
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i)
        names.push_back("Club " + std::to_string(100000000 + i));
    return names;
}

// A stock QListView over the same rows, set up as the list box was.
void setUpAsTheListBoxWas(QListView& stock, league::TeamList& rows)
{
    // The qualification is needed: a plain call would find only this function, whose own name
    // hides the one in support. The tests declare the rows before the view, so the rows are
    // destroyed after it.
    support::setUpAsTheListBoxWas(stock, new toolkit::TeamListModel(rows, &stock));
}

// What assistive technology is told about a view: the focus notices with
// the row they name; the selection notices with whether the row they name is
// one the change selected (or deselected). Which row of a change QListView
// names follows the shape of its ranges, which is no promise.
struct Notice {
    QAccessible::Event type;
    // At first the row the event names. For a selection notice placeInChange() later puts one of
    // the two constants below in its place; a focus notice keeps its row.
    int child;
    QString name;
    bool operator==(const Notice&) const = default;
};
// Both are negative so that they can't be mistaken for a row, and neither is -1, which an
// accessibility event carries when it names no child.
constexpr int kInTheChange = -2;
constexpr int kNotInTheChange = -3;

// The update handler is a bare function pointer with no room for context, so the recording state
// is global. A null list means nothing is recorded; heardFrom keeps out notices from other
// widgets; placed counts the notices at the front of the list that placeInChange() has already
// been through. A new recording has to start with placed at 0.
QList<Notice>* heard = nullptr;
const QObject* heardFrom = nullptr;
qsizetype placed = 0;

bool isSelectionNotice(QAccessible::Event type)
{
    return type == QAccessible::SelectionAdd || type == QAccessible::SelectionRemove ||
           type == QAccessible::Selection || type == QAccessible::SelectionWithin;
}

// The event is valid only during this call, so the type, child and name are copied out at once. An
// event without an accessible interface gets an empty name.
void recordNotice(QAccessibleEvent* event)
{
    const QAccessible::Event type = event->type();
    if (!heard || event->object() != heardFrom || (type != QAccessible::Focus && !isSelectionNotice(type)))
        return;
    QAccessibleInterface* about = event->accessibleInterface();
    heard->append({type, event->child(), about ? about->text(QAccessible::Name) : QString()});
}

// Called after the view has heard of the change and sent its notices.
void placeInChange(const QAbstractItemModel* model, const QItemSelection& selected, const QItemSelection& deselected)
{
    // The connection to the selection model outlasts the recording, so later changes still arrive
    // here and have to be ignored.
    if (!heard)
        return;
    // Each notice is gone through once, with the change that caused it: a second pass would read
    // -2 or -3 as a row. If row 1 is selected and row 0 deselected, the notices "add 1" and
    // "remove 0" both become -2, while "add 0" would become -3. Focus notices are stepped over but
    // still counted.
    for (; placed < heard->size(); ++placed) {
        Notice& n = (*heard)[placed];
        if (!isSelectionNotice(n.type))
            continue;
        const QModelIndex row = model->index(n.child, 0);
        // Only adding and removing are checked against the change. The other selection notices
        // always count as in it, so of them just the kind and the order are compared.
        const bool in = n.type == QAccessible::SelectionAdd      ? selected.contains(row)
                        : n.type == QAccessible::SelectionRemove ? deselected.contains(row)
                                                                 : true;
        // The name goes too, since it would still tell which row of the change was named.
        n = {n.type, in ? kInTheChange : kNotInTheChange, QString()};
    }
}

char* toString(const Notice& n)
{
    // The type is printed in hexadecimal, as Qt's headers write the event values. A child of -2 or
    // -3 is one of the two constants, not a row.
    return qstrdup(qPrintable(QStringLiteral("%1 child %2 '%3'").arg(int(n.type), 0, 16).arg(n.child).arg(n.name)));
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
        // The click sets the anchor and the Shift steps move the other end, so the last step takes
        // one row off the range again.
        QTest::newRow("shift ranges") << 100 << true << "click 20; Shift+PgDown; Shift+Down; Shift+Up";
        QTest::newRow("shift to the end") << 100 << true << "click 40; Shift+End";
        // Ctrl with an arrow moves the current row without selecting, and Ctrl+Space toggles it.
        // With row 0 clicked, two steps down and a toggle leave rows 0 and 2 selected and row 1
        // not.
        QTest::newRow("ctrl picks rows") << 100 << true
                                         << "click 5; Ctrl+Down; Ctrl+Down; Ctrl+Space; Ctrl+PgDown; Ctrl+Space";
        QTest::newRow("clicks after scrolling") << 100 << true << "scroll 30; click 100; Shift click 200; Ctrl click 5";
        // Five rows end above 200 pixels as long as a row is at most 40 high, so the last two
        // clicks land on empty space.
        QTest::newRow("click below the last row") << 5 << true << "click 20; click 200; Shift click 250";
        QTest::newRow("wheel") << 100 << true << "wheel; wheel; click 50";
        QTest::newRow("scroll past the end") << 100 << true << "scroll 1000; click 270";
        QTest::newRow("fewer rows than fit") << 10 << true << "PgDown; PgDown; PgUp; End";
        QTest::newRow("single selection") << 100 << false << "click 30; PgDown; Shift+Down; Ctrl click 60; End";
        QTest::newRow("empty list") << 0 << true << "Down; PgDown; End; click 10";
        QTest::newRow("a million rows") << 1'000'000 << true << "End; PgUp; Shift+Home; click 100";
        QTest::newRow("select all") << 100 << true << "click 40; Ctrl+A; Ctrl click 60; Shift+Down";
        QTest::newRow("select all, one selection") << 100 << false << "click 40; Ctrl+A";
        QTest::newRow("select all, empty list") << 0 << true << "Ctrl+A";
        QTest::newRow("select all of a million") << 1'000'000 << true << "Ctrl+A; Ctrl click 30; End; Shift+Up";
    }

    void behavesAsAStockListView()
    {
        QFETCH(int, rows);
        QFETCH(bool, extended);
        QFETCH(QString, script);
        const std::vector<std::string> names = clubNames(rows);
        league::TeamList list(league::ListKind::Plain);
        assignNames(list, names);

        toolkit::ListBox box(list);
        league::TeamList same(league::ListKind::Plain);
        same.shareFrom(list);
        QListView stock;
        setUpAsTheListBoxWas(stock, same);

        // The cast gives both entries one type; a braced list of a ListBox pointer and a QListView
        // pointer has no common type for the loop to deduce.
        for (QListView* view : {static_cast<QListView*>(&box), &stock}) {
            view->setSelectionMode(extended ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
            view->resize(150, 280);
            view->show();
            // The scroll range, page step and row rectangles depend on the final size, so the
            // views have to be on screen before their states are read.
            QVERIFY(QTest::qWaitForWindowExposed(view));
            view->setFocus();
        }
        // Compared before any step as well, so that a difference in the initial setup isn't blamed
        // on the script.
        QCOMPARE(stateOf(box), stateOf(stock));
        work(box, script);
        work(stock, script);
        QCOMPARE(stateOf(box), stateOf(stock));
    }

    // A screen reader hears the row the focus frame moves to and the rows a
    // change of selection starts with: the same notices a stock list sends.
    void tellsAssistiveTechnologyAsAStockListView_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<QString>("script");
        QTest::newRow("arrows") << 100 << true << "Down; Down; Up; End; Home";
        QTest::newRow("shift ranges") << 100 << true << "click 20; Shift+Down; Shift+PgDown; Shift+Up";
        QTest::newRow("select all, then a click") << 100 << true << "Ctrl+A; click 40; Ctrl+A";
        // The first Ctrl+Space selects the row moved to and the second deselects it, so both
        // directions of change are heard.
        QTest::newRow("ctrl toggles rows") << 100 << true << "click 5; Ctrl+Down; Ctrl+Space; Ctrl+Space; Ctrl+Up";
        QTest::newRow("single selection") << 100 << false << "Down; Down; click 60; Ctrl+A";
        QTest::newRow("a million rows") << 1'000'000 << true << "Ctrl+A; click 100; Shift+End; Shift+Home";
    }

    void tellsAssistiveTechnologyAsAStockListView()
    {
        // The bus wrapper asks for the bridge, which comes on once the event
        // loop runs; without the wrapper there is none.
        if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QTRY_VERIFY(QAccessible::isActive());
        else if (!QAccessible::isActive())
            QSKIP("needs the accessibility bridge: ctest runs this as listbox_accessibility");
        QFETCH(int, rows);
        QFETCH(bool, extended);
        QFETCH(QString, script);
        const std::vector<std::string> names = clubNames(rows);
        league::TeamList list(league::ListKind::Plain);
        assignNames(list, names);
        league::TeamList same(league::ListKind::Plain);
        same.shareFrom(list);
        toolkit::ListBox box(list);
        QListView stock;
        setUpAsTheListBoxWas(stock, same);

        QAccessible::installUpdateHandler(recordNotice);
        QList<Notice> notices[2];
        QListView* views[2] = {&box, &stock};
        // The views take turns, because the recording globals can follow only one at a time and
        // only the active window has the keyboard focus.
        for (int v = 0; v < 2; ++v) {
            QListView* view = views[v];
            view->setSelectionMode(extended ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
            view->resize(150, 280);
            view->show();
            view->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(view));
            view->setFocus();
            // Slots run in the order they were connected. The view connected itself when it got
            // its selection model, so by the time this one runs the view's notices for the change
            // are already in the list. Connected earlier, it would find them missing.
            QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                             [view](const QItemSelection& selected, const QItemSelection& deselected) {
                                 placeInChange(view->model(), selected, deselected);
                             });
            // Switched on only after the view is shown and focused, and off again before it is
            // hidden, so the list holds what the script caused and nothing from showing or hiding.
            heard = &notices[v];
            heardFrom = view;
            placed = 0;
            work(*view, script);
            heard = nullptr;
            view->hide();
        }
        QAccessible::installUpdateHandler(nullptr);
        // Two empty lists would compare equal, so the stock view must have sent something for the
        // comparison to mean anything.
        QVERIFY(!notices[1].isEmpty());
        QCOMPARE(notices[0], notices[1]);
    }

    // Taking the focus, the list tells of the row with the focus frame after
    // Qt's own notice of the list, which names no row: a screen reader then
    // says the row the user sees marked.
    void tellsTheMarkedRowOnTakingTheFocus()
    {
        if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QTRY_VERIFY(QAccessible::isActive());
        else if (!QAccessible::isActive())
            QSKIP("needs the accessibility bridge: ctest runs this as listbox_focus_row");
        league::TeamList list(league::ListKind::Plain);
        assignNames(list, clubNames(5));
        QWidget window;
        auto* before = new QWidget(&window);
        // A plain QWidget accepts no focus by default; without this policy there would be nothing
        // to press Tab in. Being created first, it comes before the list in the tab order.
        before->setFocusPolicy(Qt::StrongFocus);
        auto* box = new toolkit::ListBox(list, &window);
        box->move(0, 30);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QList<Notice> notices;
        heard = &notices;
        heardFrom = box;
        QAccessible::installUpdateHandler(recordNotice);
        // The checks below return from the test when they fail. The guard then still clears the
        // global pointer to the local list, and as it is declared after that list it runs before
        // the list is destroyed.
        auto restore = qScopeGuard([] {
            QAccessible::installUpdateHandler(nullptr);
            heard = nullptr;
        });
        // Row 0 is not set by the test, so the first pass covers a list whose current row nobody
        // chose; the second covers one set while the focus was elsewhere.
        for (const int row : {0, 3}) {
            before->setFocus();
            if (row > 0)
                box->setCurrentIndex(box->model()->index(row, 0));
            // Setting the current row may send notices of its own; cleared here, only those caused
            // by the Tab key are left.
            notices.clear();
            QTest::keyClick(before, Qt::Key_Tab);
            QVERIFY(box->hasFocus());
            // Only the last notice is checked, which leaves room for Qt's own before it. The check
            // is retried because the row's notice may come later, from the event loop.
            QTRY_VERIFY(!notices.isEmpty() && notices.last().child == row);
            QCOMPARE(notices.last().type, QAccessible::Focus);
            QCOMPARE(notices.last().name, QString::fromStdString(clubNames(5)[row]));
        }
    }

    void selectedRowsComeTopToBottom_data()
    {
        using Runs = QList<QPair<int, int>>;
        QTest::addColumn<QString>("steps");  // "+first-last" selects, "-first-last" deselects
        QTest::addColumn<Runs>("runs");
        QTest::newRow("nothing selected") << "" << Runs{};
        QTest::newRow("one row") << "+5-5" << Runs{{5, 5}};
        QTest::newRow("ranges out of order") << "+30-40 +2-4" << Runs{{2, 4}, {30, 40}};
        // Neighbours count as touching: 4 is followed by 5 and 9 by 10, so three selections become
        // the single run 2 to 10.
        QTest::newRow("touching ranges are one run") << "+5-9 +2-4 +10-10" << Runs{{2, 10}};
        QTest::newRow("overlapping ranges are one run") << "+5-20 +2-10" << Runs{{2, 20}};
        QTest::newRow("a hole") << "+0-99 -50-50" << Runs{{0, 49}, {51, 99}};
        QTest::newRow("all of a million") << "+0-999999" << Runs{{0, 999999}};
    }

    void selectedRowsComeTopToBottom()
    {
        using Runs = QList<QPair<int, int>>;
        QFETCH(QString, steps);
        QFETCH(Runs, runs);
        const std::vector<std::string> names = clubNames(1'000'000);
        league::TeamList list(league::ListKind::Plain);
        assignNames(list, names);
        toolkit::ListBox box(list);
        box.setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The sign is cut off before splitting, as "-50-50" would otherwise yield an empty
            // first part. What is left, "50-50", gives both ends.
            const QStringList ends = step.mid(1).split(QLatin1Char('-'));
            box.selectionModel()->select(QItemSelection(box.model()->index(ends[0].toInt(), 0),
                                                        box.model()->index(ends[1].toInt(), 0)),
                                         step.startsWith(QLatin1Char('+')) ? QItemSelectionModel::Select
                                                                           : QItemSelectionModel::Deselect);
        }
        Runs got;
        std::vector<std::size_t> rows;
        // Both ends of a range belong to it, hence the "<=" below. The runs 0-49 and 51-99 spell
        // out 99 rows, with 50 left out, and selectedRows() has to give those same rows in that
        // order.
        for (const auto& [first, last] : box.selectedRanges()) {
            got.append({static_cast<int>(first), static_cast<int>(last)});
            for (std::size_t r = first; r <= last; ++r)
                rows.push_back(r);
        }
        QCOMPARE(got, runs);
        QVERIFY(box.selectedRows() == rows);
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
        support::setUpAsTheListBoxWas(stock, box.model());
        // A selection model must work on the model its view shows, so this comes after the view
        // has been given the box's model. Sharing it means that one select() call marks the rows
        // in both views.
        stock.setSelectionModel(box.selectionModel());
        for (QListView* view : {static_cast<QListView*>(&box), &stock}) {
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
            view->resize(150, 280);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
        }
        box.selectionModel()->select(QItemSelection(box.model()->index(3, 0), box.model()->index(5, 0)),
                                     QItemSelectionModel::Select);
        // The selection is shared but the scroll position belongs to each view, so it is set
        // twice. Left different, the pictures would show different rows.
        box.verticalScrollBar()->setValue(2);
        stock.verticalScrollBar()->setValue(2);
        QCOMPARE(box.grab().toImage(), stock.grab().toImage());
    }
};

QTEST_MAIN(ListBoxTest)
#include "listbox_test.moc"
