// SPDX-License-Identifier: GPL-3.0-or-later
// A list box over a core team list: the view asks for the rows it draws, so
// a league of a million clubs shows at once and costs no copy. Every row is
// one height, so the view derives a row from its position and keeps nothing
// per row (QListView's own layout keeps an int per row, even with uniform
// item sizes).
#pragma once

#include "league/teamlist.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPersistentModelIndex>

#include <utility>
#include <vector>

namespace toolkit {

class TeamListModel : public QAbstractListModel, private league::TeamListObserver {
    Q_OBJECT
public:
    explicit TeamListModel(league::TeamList& list, QObject* parent = nullptr);
    ~TeamListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    league::TeamList& list() { return *list_; }

private:
    void aboutToReset() override;
    void resetDone() override;
    void aboutToInsert(std::size_t row) override;
    void insertDone(std::size_t row) override;
    void aboutToRemove(std::size_t row) override;
    void removeDone(std::size_t row) override;
    void listGone() override;

    // Null once the list is gone: a form's members die before its child widgets.
    league::TeamList* list_;
};

class ListBox : public QListView {
    Q_OBJECT
public:
    // Rows are 13 pixels high, as on the desktop this program was born on.
    static constexpr int kRowHeight = 13;

    ListBox(league::TeamList& list, QWidget* parent = nullptr);

    league::TeamList& list() { return model_->list(); }
    // The selected rows, top to bottom.
    std::vector<std::size_t> selectedRows() const;
    // The selection as runs of rows [first, last], top to bottom, none
    // touching another.
    std::vector<std::pair<std::size_t, std::size_t>> selectedRanges() const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void doItemsLayout() override;
    void selectAll() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    QModelIndexList selectedIndexes() const override;
    void updateGeometries() override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    int rows() const;
    // The row at a y of the viewport, or -1 past either end.
    int rowAtY(int y) const;
    int rowsPerPage() const;
    QRect rowRect(int row) const;

    TeamListModel* model_;
    QPersistentModelIndex hover_;
};

}  // namespace toolkit
