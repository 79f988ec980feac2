// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/qtasker.h"

#include "toolkit/messagebox.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QTreeView>

namespace toolkit {

namespace {

// Qt's file dialog opens a little too narrow for its own list: the Size and
// Type columns show "emp...ent" for "empty document" and the last column ends
// beyond the view's edge. Each column is made as wide as what it shows once
// the folder is read, and the dialog as wide as its columns.
class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget* parent, const QString& caption) : QFileDialog(parent, caption)
    {
        if (auto* files = findChild<QFileSystemModel*>())
            connect(
                files, &QFileSystemModel::directoryLoaded, this, [this] { fitColumns(); }, Qt::QueuedConnection);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // Before it reaches the screen, so that it opens at its width.
        QFileDialog::showEvent(event);
        fitColumns();
    }

private:
    void fitColumns()
    {
        auto* view = findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!view)
            return;
        QHeaderView* header = view->header();
        for (int column = 1; column < header->count(); ++column)
            header->resizeSection(column,
                                  std::max(header->sectionSize(column),
                                           static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column)));
        // Room for a vertical scroll bar too, which a longer folder brings.
        int missing = header->length() - view->viewport()->width();
        if (!view->verticalScrollBar()->isVisible())
            missing += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        if (missing <= 0)
            return;
        int width = this->width() + missing;
        if (const QScreen* where = screen())
            width = std::min(width, where->availableGeometry().width());
        resize(width, height());
    }
};

}  // namespace

QString qtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<QString> QtAsker::askFile(const FileRequest& request)
{
    FileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    // Qt's own dialog everywhere: the same look, title and filter on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The type box names the kind of file; its pattern filters without being shown.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilter(qtNameFilters(request.filter));
    if (request.mode == FileRequest::Mode::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    // No default suffix here: Qt's would turn "dot." into "dot..lea".
    // toolkit::FileDialog adds the extension to the accepted name.
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

BoxAnswer QtAsker::askBox(const BoxRequest& request)
{
    MessageBox box(request, QApplication::activeWindow());
    return box.run();
}

std::optional<QString> QtAsker::askText(const TextRequest& request)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("TextDialog"));
    dialog.setWindowTitle(request.caption);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setOption(QInputDialog::UsePlainTextEditForTextInput, request.multiLine);
    dialog.setLabelText(request.label);
    dialog.setTextValue(request.text);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

}  // namespace toolkit
