// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/accessible.h"

#include "toolkit/controls/statusbar.h"
#include "toolkit/questions/messagebox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QTextDocumentFragment>
#include <QTimer>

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
