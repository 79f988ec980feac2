/*
 * Feeds a Qt list view from a team list. The model registers as the list's observer and turns each
 * before-and-after pair of calls into Qt's begin and end calls, so the view stays in step. The
 * list must report the first before it changes and the second after. Names are decoded when the
 * view asks for them.
 */
#include "toolkit/listbox.h"

#include "toolkit/textcodec.h"

#include <QItemSelectionModel>
#include <QStyledItemDelegate>

#include <algorithm>

namespace toolkit {

TeamListModel::TeamListModel(league::TeamList& list, QObject* parent)
    : QAbstractListModel(parent), list_(&list)
{
    list_->setObserver(this);
}

TeamListModel::~TeamListModel() = default;  // the observer base unhooks itself

void TeamListModel::listGone()
{
    beginResetModel();
    // Cleared between the two reset calls, so a view that asks again afterwards gets zero rows and
    // does not touch the dead list.
    list_ = nullptr;
    endResetModel();
}

int TeamListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children.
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

void TeamListModel::aboutToReset() { beginResetModel(); }
void TeamListModel::resetDone() { endResetModel(); }
void TeamListModel::aboutToInsert(std::size_t row)
{
    // Qt takes the first and last row, both inclusive: one row at 5 is 5 to 5.
    beginInsertRows({}, static_cast<int>(row), static_cast<int>(row));
}
void TeamListModel::insertDone(std::size_t) { endInsertRows(); }
void TeamListModel::aboutToRemove(std::size_t row)
{
    beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
}
void TeamListModel::removeDone(std::size_t) { endRemoveRows(); }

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

ListBox::ListBox(league::TeamList& list, QWidget* parent)
    : QListView(parent), model_(new TeamListModel(list, this))
{
    setModel(model_);
    // The view does not own its delegate; the parent deletes it.
    setItemDelegate(new FixedRowDelegate(this));
    // Every row the same height: the view then never measures all rows.
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
}

std::vector<std::size_t> ListBox::selectedRows() const
{
    std::vector<std::size_t> rows;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange& range : selection)
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.push_back(static_cast<std::size_t>(r));
    // Ranges come in no set order: 7 to 8 and 2 to 3 must end as 2, 3, 7, 8.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}  // namespace toolkit
