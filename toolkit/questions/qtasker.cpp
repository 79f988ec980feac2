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
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStringList>
#include <QTreeView>

#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef MessageBox  // the program's own, not Windows' MessageBoxW
#endif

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

// The box of several lines for a pasted text keys as the rest of a dialog
// does: Tab moves on and Enter answers, so the keyboard reaches OK;
// Ctrl+Tab types a tab and Ctrl+Enter starts a line.
class PastedTextKeys : public QObject {
public:
    PastedTextKeys(QPlainTextEdit* box, QDialog* dialog) : QObject(box), box_(box), dialog_(dialog)
    {
        box->setTabChangesFocus(true);
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        switch (key->key()) {
        case Qt::Key_Tab:
            if (modifiers != Qt::ControlModifier)
                return false;
            box_->insertPlainText(QStringLiteral("\t"));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (modifiers == Qt::ControlModifier) {
                box_->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            if (modifiers != Qt::NoModifier)
                return false;
            dialog_->accept();
            return true;
        default:
            return false;
        }
    }

private:
    QPlainTextEdit* box_;
    QDialog* dialog_;
};

// The question beside the box, as its name: the colon is punctuation.
QString boxName(const QString& label)
{
    QString name = label.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

#ifdef _WIN32
// On Windows Qt's file dialog keeps its history, folders and view in the
// registry (HKCU\Software\QtProject\OrganizationDefaults\FileDialog): it
// makes the keys when it is built and writes the values when it is destroyed,
// and QSettings::setPath does not reach the registry. What it made is taken
// away again; values another Qt program kept there are put back as they were.
class DialogRegistry {
public:
    DialogRegistry() : hadProject_(exists(kProject)), hadDefaults_(exists(kDefaults)), hadGroup_(exists(kGroup))
    {
        if (hadGroup_)
            values_ = read();
    }

    void putBack() const
    {
        if (!hadProject_ || !hadDefaults_ || !hadGroup_) {
            const wchar_t* made = !hadProject_ ? kProject : !hadDefaults_ ? kDefaults : kGroup;
            if (exists(made))
                RegDeleteTreeW(HKEY_CURRENT_USER, made);
            return;
        }
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kGroup, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return;
        for (const Value& v : read())
            RegDeleteValueW(key, v.name.c_str());
        for (const Value& v : values_)
            RegSetValueExW(key, v.name.c_str(), 0, v.type, v.data.data(), DWORD(v.data.size()));
        RegCloseKey(key);
    }

private:
    static constexpr const wchar_t* kProject = L"Software\\QtProject";
    static constexpr const wchar_t* kDefaults = L"Software\\QtProject\\OrganizationDefaults";
    static constexpr const wchar_t* kGroup = L"Software\\QtProject\\OrganizationDefaults\\FileDialog";

    struct Value {
        std::wstring name;
        DWORD type;
        std::vector<BYTE> data;
    };

    static bool exists(const wchar_t* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    static std::vector<Value> read()
    {
        std::vector<Value> values;
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kGroup, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return values;
        DWORD count = 0, longestName = 0, longestData = 0;
        if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longestName,
                             &longestData, nullptr, nullptr) == ERROR_SUCCESS) {
            for (DWORD i = 0; i < count; ++i) {
                std::wstring name(longestName + 1, L'\0');
                std::vector<BYTE> data(longestData);
                DWORD nameLength = longestName + 1, type = 0, dataLength = longestData;
                if (RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, data.data(), &dataLength) !=
                    ERROR_SUCCESS)
                    continue;
                name.resize(nameLength);
                data.resize(dataLength);
                values.push_back(Value{std::move(name), type, std::move(data)});
            }
        }
        RegCloseKey(key);
        return values;
    }

    bool hadProject_, hadDefaults_, hadGroup_;
    std::vector<Value> values_;
};
#else
// Elsewhere storeNoDialogSettings() keeps the dialog from its settings file.
struct DialogRegistry {
    void putBack() const {}
};
#endif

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
    DialogRegistry registry;

    FileDialog& dialogFor(const FileRequest& request)
    {
        for (Kept& k : kept)
            if (sameKind(k.kind, request)) {
                if (!k.dialog)
                    k.dialog = built(request);
                return *k.dialog;
            }
        kept.push_back(Kept{request, built(request)});
        return *kept.back().dialog;
    }

    FileDialog* built(const FileRequest& request)
    {
        auto* dialog = new FileDialog(request);
        registry.putBack();
        return dialog;
    }

    // Also after the windows went, with the dialogs shown over them.
    ~FileDialogs()
    {
        for (Kept& k : kept)
            delete k.dialog.data();
        registry.putBack();
    }
};

void storeNoDialogSettings()
{
    // A folder inside a file can neither be read nor made, whatever HOME holds.
    // (On Windows the dialog's settings go to the registry: see DialogRegistry.)
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
}

QtAsker::QtAsker() : fileDialogs_(std::make_unique<FileDialogs>()) {}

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
    // Qt's box has no name of its own; the question is its caption. Only the
    // box of the kind asked for is shown.
    if (request.multiLine) {
        if (auto* box = dialog.findChild<QPlainTextEdit*>()) {
            box->setAccessibleName(boxName(request.label));
            box->setAccessibleDescription(QStringLiteral("Enter: OK. Ctrl+Enter: a new line. Ctrl+Tab: a tab."));
            new PastedTextKeys(box, &dialog);
        }
    } else if (auto* box = dialog.findChild<QLineEdit*>()) {
        box->setAccessibleName(boxName(request.label));
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

}  // namespace toolkit
