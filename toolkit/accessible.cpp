// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/accessible.h"

#include "toolkit/controls/statusbar.h"
#include "toolkit/questions/messagebox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QValidator>

#include <algorithm>

namespace toolkit {

namespace {

// The whole text of a label that shows it shortened.
constexpr char kWholeText[] = "toolkit_wholeText";

// A label: its name is the accessible name when one is set (a result label
// is "Player 3 team"), else what it shows; what it shows, the team drawn, is
// also read through the text interface, which Qt's own label lacks. A label
// showing a picture is a graphic, as with Qt's.
class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleImageInterface {
public:
    explicit LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QLabel* label() const { return static_cast<QLabel*>(widget()); }
    bool isPicture() const { return !label()->pixmap().isNull(); }

    QAccessible::Role role() const override { return isPicture() ? QAccessible::Graphic : QAccessible::StaticText; }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && !isPicture())
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::ImageInterface && isPicture())
            return static_cast<QAccessibleImageInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && label()->accessibleName().isEmpty())
            return shown();
        return QAccessibleWidget::text(t);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto rels = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->buddy())
            rels.append({QAccessible::queryAccessibleInterface(label()->buddy()), QAccessible::Labelled});
        return rels;
    }

    QString imageDescription() const override { return label()->toolTip(); }
    QSize imageSize() const override { return label()->pixmap().deviceIndependentSize().toSize(); }
    QPoint imagePosition() const override { return label()->mapToGlobal(label()->contentsRect().topLeft()); }

    // Read only: no selection, no cursor.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

    QString text(int start, int end) const override
    {
        const QString all = shown();
        if (end < 0 || end > all.size())
            end = static_cast<int>(all.size());
        start = std::clamp(start, 0, end);
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }

    QRect characterRect(int offset) const override
    {
        const QString all = shown();
        if (offset < 0 || offset >= all.size())
            return {};
        const QFontMetrics metrics = label()->fontMetrics();
        const QRect area = label()->contentsRect();
        const int left = area.left() + metrics.horizontalAdvance(all.left(offset));
        const QRect local(left, area.top(), metrics.horizontalAdvance(all.at(offset)), metrics.height());
        return QRect(label()->mapToGlobal(local.topLeft()), local.size());
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QString all = shown();
        const QPoint local = label()->mapFromGlobal(point);
        const QFontMetrics metrics = label()->fontMetrics();
        int x = label()->contentsRect().left();
        for (int i = 0; i < all.size(); ++i) {
            x += metrics.horizontalAdvance(all.at(i));
            if (local.x() < x)
                return i;
        }
        return -1;
    }

    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    // The text as drawn: markup dropped, and with a buddy "&x" is an underlined x;
    // the whole text where the label shows it shortened.
    QString shown() const
    {
        const QVariant whole = label()->property(kWholeText);
        if (whole.isValid())
            return whole.toString();
        QString t = label()->text();
        const Qt::TextFormat format = label()->textFormat();
        if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(t)))
            return QTextDocumentFragment::fromHtml(t).toPlainText();
        if (!label()->buddy())
            return t;
        QString out;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t.at(i) == QLatin1Char('&') && i + 1 < t.size())
                ++i;
            out += t.at(i);
        }
        return out;
    }
};

// A one-line box as Qt's own reads it, but for its attribute runs: Qt 6.4's
// are empty wherever asked, and a screen reader that builds the line from
// them (Orca 43) drops its last character. The box has no attributes, so its
// whole text is one run.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    bool hidden() const { return edit()->echoMode() != QLineEdit::Normal; }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !edit()->isReadOnly();
        state.readOnly = edit()->isReadOnly();
        state.passwordEdit = hidden();
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        QString str;
        if (t == QAccessible::Value && edit()->echoMode() != QLineEdit::NoEcho)
            str = hidden() ? QString(edit()->text().size(), QLatin1Char('*')) : edit()->text();
        if (str.isEmpty())
            str = QAccessibleWidget::text(t);
        if (str.isEmpty() && t == QAccessible::Description)
            str = edit()->placeholderText();
        return str;
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        QString value = text;
        int at = 0;
        if (edit()->validator() && edit()->validator()->validate(value, at) != QValidator::Acceptable)
            return;
        edit()->setText(value);
    }

    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    QString text(int start, int end) const override
    {
        if (hidden() || start > end)
            return {};
        return edit()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }

    // A password is not read out by words or lines either.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        if (hidden())
            return none(start, end);
        return QAccessibleTextInterface::textBeforeOffset(atCursor(offset), type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        if (hidden())
            return none(start, end);
        return QAccessibleTextInterface::textAfterOffset(atCursor(offset), type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        if (hidden())
            return none(start, end);
        return QAccessibleTextInterface::textAtOffset(atCursor(offset), type, start, end);
    }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index != 0 || !edit()->hasSelectedText())
            return;
        *start = edit()->selectionStart();
        *end = *start + static_cast<int>(edit()->selectedText().size());
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            edit()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    void scrollToSubstring(int start, int end) override
    {
        edit()->setCursorPosition(end);
        edit()->setCursorPosition(start);
    }

    // Where Qt's own takes the x of a character from the box's private
    // layout, this one measures the text before it from where the caret
    // stands, which holds however far the box has scrolled.
    QRect characterRect(int offset) const override
    {
        const QString ch = text(offset, offset + 1);
        if (ch.isEmpty())
            return {};
        const QFontMetrics metrics(edit()->font());
        const QString all = edit()->text();
        const int caret = edit()->cursorPosition();
        const int caretX = caretLeft();
        const int x = caretX + metrics.horizontalAdvance(all.left(offset)) - metrics.horizontalAdvance(all.left(caret));
        const int width = metrics.horizontalAdvance(ch);
        if (width == 0)
            return {};
        const QRect local(x, (edit()->height() - metrics.height()) / 2, width, metrics.height());
        return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }

    void deleteText(int start, int end) override { edit()->setText(edit()->text().remove(start, end - start)); }
    void insertText(int offset, const QString& text) override { edit()->setText(edit()->text().insert(offset, text)); }
    void replaceText(int start, int end, const QString& text) override
    {
        edit()->setText(edit()->text().replace(start, end - start, text));
    }

private:
    int atCursor(int offset) const { return offset == -2 ? cursorPosition() : offset; }
    static QString none(int* start, int* end)
    {
        *start = *end = -1;
        return {};
    }
    // The caret's x in the box: the input method's rectangle is the caret's.
    int caretLeft() const { return edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(); }
};

// A message box is an alert: a screen reader reads it out when it appears,
// the message as its description.
class MessageBoxAccessible : public QAccessibleWidget {
public:
    explicit MessageBoxAccessible(QWidget* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            if (const auto* message = widget()->findChild<QLabel*>(QStringLiteral("message")))
                return message->text();
        return QAccessibleWidget::text(t);
    }
};

// A window of ours, whose context menus are among its children while they
// are shown. A popup menu is a top-level window of its own, and Qt leaves
// popups out of the application's children, so without this a screen reader
// never finds the menu nor its items.
class WindowAccessible : public QAccessibleWidget {
public:
    WindowAccessible(QWidget* window, QAccessible::Role role) : QAccessibleWidget(window, role) {}

    // A dialog that fills the screen is a window to the user, and a screen
    // reader reads a dialog's whole text again before each news from within
    // it (Orca 43), a window's not.
    QAccessible::Role role() const override
    {
        if (QAccessibleWidget::role() == QAccessible::Dialog &&
            (widget()->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return QAccessible::Window;
        return QAccessibleWidget::role();
    }

    int childCount() const override { return QAccessibleWidget::childCount() + static_cast<int>(popups().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const QList<QMenu*> shown = popups();
        if (index - own < shown.size())
            return QAccessible::queryAccessibleInterface(shown.at(index - own));
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child && child->object())
            if (auto* menu = qobject_cast<QMenu*>(child->object()))
                if (const qsizetype at = popups().indexOf(menu); at >= 0)
                    return QAccessibleWidget::childCount() + static_cast<int>(at);
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    // The shown popup menus the window owns itself; the menu bar's menus
    // belong to the menu bar, which already lists them.
    QList<QMenu*> popups() const
    {
        QList<QMenu*> shown;
        for (QMenu* menu : widget()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            if (menu->isVisible())
                shown << menu;
        return shown;
    }
};

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<Announcer*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* makeInterface(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // The program's own windows (their most derived class asks first); Qt's
    // own dialogs, such as its file dialog, keep Qt's interfaces.
    if (className == QLatin1String(object->metaObject()->className()) && widget->isWindow() &&
        !className.startsWith(QLatin1Char('Q')) &&
        className != QLatin1String(MessageBox::staticMetaObject.className())) {
        if (qobject_cast<QMainWindow*>(widget))
            return new WindowAccessible(widget, QAccessible::Window);
        if (qobject_cast<QDialog*>(widget))
            return new WindowAccessible(widget, QAccessible::Dialog);
    }
    if (className == QLatin1String("QLabel")) {
        // Asked for as the label is made, before its text format or picture is set.
        return new LabelAccessible(static_cast<QLabel*>(widget));
    }
    // The spin box's own line is read through the spin box, as in Qt.
    if (className == QLatin1String("QLineEdit") && object->objectName() != QLatin1String("qt_spinbox_lineedit"))
        return new LineEditAccessible(static_cast<QLineEdit*>(widget));
    if (className == QLatin1String(StatusBar::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    if (className == QLatin1String(MessageBox::staticMetaObject.className()))
        return new MessageBoxAccessible(widget);
    if (className == QLatin1String(Announcer::staticMetaObject.className()))
        return new AnnouncerAccessible(static_cast<Announcer*>(widget));
    return nullptr;
}

}  // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    (void)installed;
}

void setLabelText(QLabel* label, const QString& text)
{
    const QString old = label->text();
    label->setText(text);
    if (old != text && QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(label, 0, old, text);
        QAccessible::updateAccessibility(&event);
    }
}

void setElidedLabelText(QLabel* label, const QString& text, Qt::TextElideMode mode, int width)
{
    const QString shown = label->fontMetrics().elidedText(text, mode, width);
    label->setProperty(kWholeText, shown == text ? QVariant() : QVariant(text));
    setLabelText(label, shown);
}

Announcer::Announcer(QWidget* parent) : QWidget(parent), settle_(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    hide();
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    // Shown again even for the same text: a draw replayed says what it said.
    connect(settle_, &QTimer::timeout, this, [this] {
        hide();
        show();
    });
}

void Announcer::announce(const QString& text)
{
    text_ = text;
    settle_->start();
}

void Announcer::paintEvent(QPaintEvent*) {}

}  // namespace toolkit
