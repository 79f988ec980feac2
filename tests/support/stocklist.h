// SPDX-License-Identifier: GPL-3.0-or-later
// A stock QListView set up as the list box was before it worked out rows from
// positions: what the list box's tests and its selection benchmark hold it
// against. Header only, so that the benchmark needs no QtTest.
#pragma once

#include "toolkit/controls/listbox.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QStyledItemDelegate>

namespace support {

// Every row as high as the list box draws its rows.
class FixedRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), toolkit::ListBox::kRowHeight};
    }
};

// The stock view over `model` (a TeamListModel of the same rows, or the list
// box's own model).
inline void setUpAsTheListBoxWas(QListView& stock, QAbstractItemModel* model)
{
    stock.setModel(model);
    stock.setItemDelegate(new FixedRows(&stock));
    stock.setUniformItemSizes(true);
    stock.setLayoutMode(QListView::SinglePass);
    stock.setEditTriggers(QAbstractItemView::NoEditTriggers);
    stock.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stock.setTextElideMode(Qt::ElideNone);
}

}  // namespace support
