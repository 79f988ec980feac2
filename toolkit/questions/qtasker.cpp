// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/questions/qtasker.h"

#include "toolkit/questions/messagebox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStringList>
#include <QTreeView>

#include <vector>

namespace toolkit {

namespace {

// Qt's file dialog opens a little too narrow for its own list: the Size and
// Type columns show "emp...ent" for "empty document" and the last column ends
// beyond the view's edge. Each column is made as wide as what it shows once
// the folder is read, and the dialog as wide as its columns.
class FileDialog : public QFileDialog {
public:
    explicit FileDialog(const FileRequest& request) : QFileDialog(nullptr, request.title)
    {
        setObjectName(QStringLiteral("FileDialog"));
        // Qt's own dialog everywhere: the same look, title and filter on every
        // desktop. Set first: where the platform theme offers a dialog of its
        // own (gtk3), Qt builds the widgets only when told not to use it.
        setOption(QFileDialog::DontUseNativeDialog, true);
        // The type box names the kind of file; its pattern filters without being shown.
        setOption(QFileDialog::HideNameFilterDetails, true);
        setNameFilter(qtNameFilters(request.filter));
        if (request.mode == FileRequest::Mode::Save) {
            setAcceptMode(QFileDialog::AcceptSave);
            setFileMode(QFileDialog::AnyFile);
            setOption(QFileDialog::DontConfirmOverwrite, true);
        } else {
            setAcceptMode(QFileDialog::AcceptOpen);
            setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        }
        // No default suffix here: Qt's would turn "dot." into "dot..lea".
        // toolkit::FileDialog adds the extension to the accepted name.
        // First shown in the program's folder, not where another dialog was last.
        setDirectory(QDir::currentPath());
        if (auto* files = findChild<QFileSystemModel*>())
            connect(
                files, &QFileSystemModel::directoryLoaded, this, [this] { fitColumns(); }, Qt::QueuedConnection);
    }

    // Shown again as if new: the name the form asks with (its folder too),
    // else an empty name box in the folder it showed last; no history.
    void prepare(const FileRequest& request, QWidget* parent)
    {
        // Over the window the question comes from. With no window active (no
        // window manager gives one back after a dialog) or only this dialog,
        // just closed, it stays over the window it was shown over last.
        if (parent && parent != this && !isAncestorOf(parent) && parent != parentWidget())
            setParent(parent, windowFlags());
        setWindowTitle(request.title);
        setHistory({});
        auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        for (const char* view : {"listView", "treeView"})
            if (auto* files = findChild<QAbstractItemView*>(QLatin1String(view)))
                files->clearSelection();
        if (!request.fileName.isEmpty())
            selectFile(request.fileName);
        else if (name)
            name->clear();
        if (name)
            name->setFocus();
    }

    // The completion list of the name box, left open over a kept dialog,
    // would hold the mouse and the keys after the dialog has gone (the next
    // click would only close it), and Qt 6.4 crashes destroying a dialog
    // whose list was hidden by hand. Such a dialog is destroyed at once, as
    // every dialog used to be, and built anew next time.
    void done(int result) override
    {
        spent_ = QApplication::activePopupWidget() != nullptr;
        QFileDialog::done(result);
    }
    bool spent() const { return spent_; }

protected:
    void showEvent(QShowEvent* event) override
    {
        // Before it reaches the screen, so that it opens at its width.
        QFileDialog::showEvent(event);
        fitColumns();
    }

private:
    bool spent_ = false;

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
        fitSidebar();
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

    // The places on the left ("Computer", the home folder) whole, too.
    void fitSidebar()
    {
        auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
        auto* places = findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
        if (!splitter || !places || splitter->count() != 2)
            return;
        QList<int> sizes = splitter->sizes();
        const int wanted = places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                           (places->verticalScrollBar()->isVisible() ? places->verticalScrollBar()->width() : 0);
        if (sizes[0] >= wanted)
            return;
        sizes[1] = std::max(0, sizes[1] - (wanted - sizes[0]));
        sizes[0] = wanted;
        splitter->setSizes(sizes);
    }
};

bool sameKind(const FileRequest& a, const FileRequest& b)
{
    return a.mode == b.mode && a.title == b.title && a.filter == b.filter && a.mustExist == b.mustExist;
}

// The window a question belongs to, so that it stays above it: the modal
// window on top, else the active one, else (no window manager, or none that
// says which is active) the main window.
QWidget* questionOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::Window)
            return window;
    return nullptr;
}

}  // namespace

struct QtAsker::FileDialogs {
    struct Kept {
        FileRequest kind;
        // A dialog goes with the window it was last shown over; then it is built anew.
        QPointer<FileDialog> dialog;
    };
    std::vector<Kept> kept;

    FileDialog& dialogFor(const FileRequest& request)
    {
        for (Kept& k : kept)
            if (sameKind(k.kind, request)) {
                if (!k.dialog)
                    k.dialog = new FileDialog(request);
                return *k.dialog;
            }
        kept.push_back(Kept{request, new FileDialog(request)});
        return *kept.back().dialog;
    }

    ~FileDialogs()
    {
        for (Kept& k : kept)
            delete k.dialog.data();
    }
};

void storeNoDialogSettings()
{
    // A folder inside a file can neither be read nor made, whatever HOME holds.
    // (On Windows the dialog's settings go to the registry, which this does not reach.)
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
}

QtAsker::QtAsker() : fileDialogs_(std::make_unique<FileDialogs>())
{
    storeNoDialogSettings();
}

QtAsker::~QtAsker() = default;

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
    FileDialog& dialog = fileDialogs_->dialogFor(request);
    dialog.prepare(request, questionOwner());
    std::optional<QString> answer;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        answer = dialog.selectedFiles().constFirst();
    if (dialog.spent())
        delete &dialog;
    return answer;
}

BoxAnswer QtAsker::askBox(const BoxRequest& request)
{
    MessageBox box(request, questionOwner());
    return box.run();
}

std::optional<QString> QtAsker::askText(const TextRequest& request)
{
    QInputDialog dialog(questionOwner());
    dialog.setObjectName(QStringLiteral("TextDialog"));
    dialog.setWindowTitle(request.caption);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setOption(QInputDialog::UsePlainTextEditForTextInput, request.multiLine);
    dialog.setLabelText(request.label);
    dialog.setTextValue(request.text);
    // The program's own question, in the program's words: the buttons do not
    // follow Qt's translation.
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancel"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

}  // namespace toolkit
