// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls/listbox.h"

#include "toolkit/controls/crispframe.h"
#include "toolkit/textcodec.h"

#include <QAccessible>
#include <QHoverEvent>
#include <QItemSelectionModel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace toolkit {

TeamListModel::TeamListModel(league::TeamList& list, QObject* parent) : QAbstractListModel(parent), list_(&list)
{
    list_->setObserver(this);
}

TeamListModel::~TeamListModel() = default;  // the observer base unhooks itself

void TeamListModel::listGone()
{
    beginResetModel();
    list_ = nullptr;
    endResetModel();
}

int TeamListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !list_ ? 0 : static_cast<int>(list_->count());
}

QVariant TeamListModel::data(const QModelIndex& index, int role) const
{
    if (!list_ || !index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= list_->count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return decodeText(list_->get(static_cast<std::size_t>(index.row())));
    return {};
}

void TeamListModel::aboutToReset()
{
    beginResetModel();
}
void TeamListModel::resetDone()
{
    endResetModel();
}
void TeamListModel::aboutToInsert(std::size_t row)
{
    beginInsertRows({}, static_cast<int>(row), static_cast<int>(row));
}
void TeamListModel::insertDone(std::size_t)
{
    endInsertRows();
}
void TeamListModel::aboutToRemove(std::size_t row)
{
    beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
}
void TeamListModel::removeDone(std::size_t)
{
    endRemoveRows();
}

namespace {
class FixedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(ListBox::kRowHeight);
        return size;
    }
};
}  // namespace

ListBox::ListBox(league::TeamList& list, QWidget* parent) : QListView(parent), model_(new TeamListModel(list, this))
{
    setModel(model_);
    setItemDelegate(new FixedRowDelegate(this));
    // Every row the same height: the view then never measures all rows.
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    keepFrameOnDevicePixels(this);
}

std::vector<std::pair<std::size_t, std::size_t>> ListBox::selectedRanges() const
{
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    if (!selectionModel())
        return runs;
    const QItemSelection selection = selectionModel()->selection();
    runs.reserve(static_cast<std::size_t>(selection.size()));
    for (const QItemSelectionRange& range : selection)
        if (range.isValid() && range.model() == model_)
            runs.emplace_back(static_cast<std::size_t>(range.top()), static_cast<std::size_t>(range.bottom()));
    std::sort(runs.begin(), runs.end());
    // Ranges the selection model keeps may overlap or touch: join them.
    std::size_t kept = 0;
    for (const auto& run : runs) {
        if (kept > 0 && run.first <= runs[kept - 1].second + 1)
            runs[kept - 1].second = std::max(runs[kept - 1].second, run.second);
        else
            runs[kept++] = run;
    }
    runs.resize(kept);
    return runs;
}

std::vector<std::size_t> ListBox::selectedRows() const
{
    const auto runs = selectedRanges();
    std::size_t total = 0;
    for (const auto& [first, last] : runs)
        total += last - first + 1;
    std::vector<std::size_t> rows;
    rows.reserve(total);
    for (const auto& [first, last] : runs)
        for (std::size_t r = first; r <= last; ++r)
            rows.push_back(r);
    return rows;
}

void ListBox::selectAll()
{
    // One range for the whole list: Qt's own select-all looks at every row
    // for hidden ones, and a list box hides none.
    const SelectionMode mode = selectionMode();
    if (mode == SingleSelection || mode == NoSelection || !selectionModel()) {
        QListView::selectAll();
        return;
    }
    const int n = rows();
    if (n == 0)
        return;
    selectionModel()->select(QItemSelection(model_->index(0, 0), model_->index(n - 1, 0)),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// ---- what assistive technology hears --------------------------------------
// The notices QListView sends, with the row as the child: its own way to
// find a row's child number goes through the layout this view does not
// keep, and finds none, so a screen reader heard only "the list". Like
// QListView, a change of selection names its first row selected and its
// first row deselected, which costs the same for one row or a million.

namespace {
int firstRow(const QItemSelection& selection, const QAbstractItemModel* model)
{
    for (const QItemSelectionRange& range : selection)
        if (range.isValid() && range.model() == model)
            return range.top();
    return -1;
}
}  // namespace

void ListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (QAccessible::isActive() && current.isValid() && current.model() == model_ && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::currentChanged(current, previous);
}

// Qt tells of the list taking the focus only after this, and without its
// row: the row with the focus frame is told after it, as an arrow would.
void ListBox::focusInEvent(QFocusEvent* event)
{
    QListView::focusInEvent(event);
    if (!QAccessible::isActive())
        return;
    QTimer::singleShot(0, this, [this] {
        const QModelIndex current = currentIndex();
        if (!hasFocus() || !current.isValid() || current.model() != model_)
            return;
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(current.row());
        QAccessible::updateAccessibility(&focus);
    });
}

void ListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (QAccessible::isActive()) {
        if (const int row = firstRow(selected, model_); row >= 0) {
            QAccessibleEvent event(this, QAccessible::SelectionAdd);
            event.setChild(row);
            QAccessible::updateAccessibility(&event);
        }
        if (const int row = firstRow(deselected, model_); row >= 0) {
            QAccessibleEvent event(this, QAccessible::SelectionRemove);
            event.setChild(row);
            QAccessible::updateAccessibility(&event);
        }
    }
    // QListView's own would list every selected row for its notice.
    QAbstractItemView::selectionChanged(selected, deselected);
}

// ---- rows from positions -------------------------------------------------
// What QListView does in its list mode for rows of one height, worked out
// from the row number instead of a table of row positions.

int ListBox::rows() const
{
    return model_->rowCount();
}

int ListBox::rowsPerPage() const
{
    return viewport()->height() / kRowHeight;
}

int ListBox::verticalOffset() const
{
    const int value = verticalScrollBar()->value();
    return verticalScrollMode() == ScrollPerItem ? value * kRowHeight : value;
}

int ListBox::horizontalOffset() const
{
    return 0;
}

QRect ListBox::rowRect(int row) const
{
    // Row y positions reach 13 * INT_MAX / 13: the list holds at most
    // INT_MAX rows, but a view this tall would not be usable anyway.
    const long long top = static_cast<long long>(row) * kRowHeight - verticalOffset();
    return QRect(0, static_cast<int>(std::clamp<long long>(top, INT_MIN / 2, INT_MAX / 2)), viewport()->width(),
                 kRowHeight);
}

int ListBox::rowAtY(int y) const
{
    const long long at = static_cast<long long>(y) + verticalOffset();
    if (at < 0)
        return -1;
    const long long row = at / kRowHeight;
    return row < rows() ? static_cast<int>(row) : -1;
}

QRect ListBox::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != model_ || index.row() >= rows())
        return {};
    return rowRect(index.row());
}

QModelIndex ListBox::indexAt(const QPoint& point) const
{
    const int row = rowAtY(point.y());
    if (row < 0 || point.x() < 0 || point.x() >= viewport()->width())
        return {};
    return model_->index(row, 0);
}

bool ListBox::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void ListBox::doItemsLayout()
{
    // Nothing to lay out: only the scroll bars follow the row count.
    QAbstractItemView::doItemsLayout();
}

void ListBox::updateGeometries()
{
    const int n = rows();
    const int page = rowsPerPage();
    QScrollBar* bar = verticalScrollBar();
    if (verticalScrollMode() == ScrollPerItem) {
        // As QListView has it: with every row in view the page is all rows
        // and one more; an empty list leaves the bar as it was.
        if (n > 0) {
            const bool allFit = static_cast<long long>(n) * kRowHeight <= viewport()->height();
            bar->setSingleStep(1);
            bar->setPageStep(allFit ? n + 1 : page);
        }
        bar->setRange(0, std::max(0, n - page));
    } else {
        const long long height = static_cast<long long>(n) * kRowHeight;
        bar->setSingleStep(kRowHeight);
        bar->setPageStep(viewport()->height());
        bar->setRange(0, static_cast<int>(std::clamp<long long>(height - viewport()->height(), 0, INT_MAX)));
    }
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

void ListBox::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ListBox::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // A row just added is not yet in the scroll bar's range; lay out first,
    // as QListView does, or the scroll stops short of it.
    executeDelayedItemsLayout();
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible && area.contains(rect)) {
        viewport()->update(rect);
        return;
    }
    if (hint == EnsureVisible) {
        if (rect.top() < area.top())
            hint = PositionAtTop;
        else if (rect.bottom() > area.bottom())
            hint = PositionAtBottom;
        else
            return;
    }
    const int row = index.row();
    // Rows that fit whole, counted up to and with this one.
    const int fit = std::min(row + 1, std::max(rowsPerPage(), 1));
    int top = row;
    if (hint == PositionAtBottom)
        top = row - fit + 1;
    else if (hint == PositionAtCenter)
        top = row - fit / 2;
    if (verticalScrollMode() == ScrollPerItem) {
        verticalScrollBar()->setValue(top);
    } else {
        const long long y = static_cast<long long>(row) * kRowHeight;
        long long value = y;
        if (hint == PositionAtBottom)
            value = y + kRowHeight - area.height();
        else if (hint == PositionAtCenter)
            value = y + kRowHeight / 2 - area.height() / 2;
        verticalScrollBar()->setValue(static_cast<int>(std::clamp<long long>(value, 0, INT_MAX)));
    }
}

QModelIndex ListBox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int n = rows();
    if (n == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model_->index(0, 0);
    const int row = current.row();
    // A page is the rows that fit, less one, so one row stays in view.
    const int page = rowsPerPage() - 1;
    int to = row;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        to = row - 1;
        break;
    case MoveDown:
    case MoveNext:
        to = row + 1;
        break;
    case MovePageUp:
        to = kRowHeight >= viewport()->height() ? row - 1 : row - page;
        break;
    case MovePageDown:
        to = kRowHeight >= viewport()->height() ? row + 1 : row + page;
        break;
    case MoveHome:
        to = 0;
        break;
    case MoveEnd:
        to = n - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    if (cursorAction == MoveUp || cursorAction == MovePrevious || cursorAction == MoveDown ||
        cursorAction == MoveNext) {
        if (to < 0 || to >= n)
            return current;
    }
    return model_->index(std::clamp(to, 0, n - 1), 0);
}

void ListBox::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    QItemSelectionModel* selections = selectionModel();
    if (!selections)
        return;
    QItemSelection selection;
    if (rect.width() == 1 && rect.height() == 1) {
        // A click: the row under it, if any.
        if (const QModelIndex at = indexAt(rect.topLeft()); at.isValid())
            selection.select(at, at);
    } else {
        int first = rowAtY(rect.top());
        int last = rowAtY(rect.bottom());
        if (state() == DragSelectingState) {
            // Dragged: every row the band touches.
            const int n = rows();
            const long long top = static_cast<long long>(std::min(rect.top(), rect.bottom())) + verticalOffset();
            const long long bottom = static_cast<long long>(std::max(rect.top(), rect.bottom())) + verticalOffset();
            if (n > 0 && bottom >= 0 && top < static_cast<long long>(n) * kRowHeight) {
                first = static_cast<int>(std::max<long long>(0, top / kRowHeight));
                last = static_cast<int>(std::min<long long>(n - 1, bottom / kRowHeight));
            } else {
                first = last = -1;
            }
        }
        if (first >= 0 && last >= 0) {
            if (first > last)
                std::swap(first, last);
            selection.select(model_->index(first, 0), model_->index(last, 0));
        }
    }
    selections->select(selection, command);
}

QRegion ListBox::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect area = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.model() != model_)
            continue;
        const QRect rect = rowRect(range.top()).united(rowRect(range.bottom()));
        if (area.intersects(rect))
            region += rect.intersected(area.adjusted(0, -kRowHeight, 0, kRowHeight));
    }
    return region;
}

QModelIndexList ListBox::selectedIndexes() const
{
    return selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
}

bool ListBox::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        hover_ = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        hover_ = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void ListBox::paintEvent(QPaintEvent* event)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QStyle::State state = option.state;
    const bool enabled = (state & QStyle::State_Enabled) != 0;
    const QItemSelectionModel* selections = selectionModel();

    const QRect dirty = event->rect();
    const int n = rows();
    const long long firstY = static_cast<long long>(std::max(dirty.top(), 0)) + verticalOffset();
    const long long lastY = static_cast<long long>(dirty.bottom()) + verticalOffset();
    const int first = static_cast<int>(std::min<long long>(n, firstY / kRowHeight));
    const int last = static_cast<int>(std::min<long long>(n - 1, lastY / kRowHeight));
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model_->index(row, 0);
        option.rect = rowRect(row);
        option.state = state;
        if (selections && selections->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (enabled) {
            option.palette.setCurrentColorGroup((model_->flags(index) & Qt::ItemIsEnabled) ? QPalette::Normal
                                                                                           : QPalette::Disabled);
            if (!(model_->flags(index) & Qt::ItemIsEnabled))
                option.state &= ~QStyle::State_Enabled;
        }
        if (focus && current == index)
            option.state |= QStyle::State_HasFocus;
        option.state.setFlag(QStyle::State_MouseOver, index == hover_);
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

}  // namespace toolkit
