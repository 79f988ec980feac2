// SPDX-License-Identifier: GPL-3.0-or-later
// A list box over a core team list: the view asks for the rows it draws, so
// a league of a million clubs shows at once and costs no copy.
#pragma once

#include "league/teamlist.h"

#include <QAbstractListModel>
#include <QListView>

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
    TeamListModel* teamModel() const { return model_; }
    // The selected rows, top to bottom.
    std::vector<std::size_t> selectedRows() const;

private:
    TeamListModel* model_;
};

}  // namespace toolkit
