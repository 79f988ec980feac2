// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/desktop/menukeys.h"

#include <QAccessible>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

#include <memory>

namespace toolkit {

namespace {

// Drawn over the bar: a frame around the menu the keyboard stands on, while
// the bar has the focus and no menu is open (an open one marks itself).
class KeyboardMark : public QWidget {
public:
    explicit KeyboardMark(QMenuBar* bar) : QWidget(bar), bar_(bar)
    {
        setObjectName(QStringLiteral("KeyboardMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        bar_->installEventFilter(this);
        QObject::connect(bar_, &QMenuBar::hovered, this, [this] { update(); });
        setGeometry(bar_->rect());
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != bar_)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(bar_->rect());
            raise();
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            update();
            break;
        default:
            break;
        }
        return false;
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QAction* active = bar_->activeAction();
        if (!bar_->hasFocus() || !active || (active->menu() && active->menu()->isVisible()))
            return;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(bar_->actionGeometry(active).adjusted(1, 1, -2, -2));
    }

private:
    QMenuBar* bar_;
};

// Right or Left from an open menu opens the next one, and then Qt gives the
// focus back to the control that had it before the bar, telling assistive
// technology so: a screen reader named that control, not the menu that
// opened. Once the menu is up, its title is told again, last, so that it is
// what a screen reader says (it says only the last of focus changes that
// come together; the item marked in it is read on the next arrow).
void tellOpenedMenu(QMenuBar* bar, QMenu* menu)
{
    QTimer::singleShot(0, menu, [bar = QPointer<QMenuBar>(bar), menu] {
        if (!bar || !QAccessible::isActive() || !menu->isVisible() || bar->activeAction() != menu->menuAction())
            return;
        QAccessibleEvent title(bar, QAccessible::Focus);
        title.setChild(static_cast<int>(bar->actions().indexOf(menu->menuAction())));
        QAccessible::updateAccessibility(&title);
    });
}

}  // namespace

void addMenuBarKeys(QMenuBar* bar)
{
    new KeyboardMark(bar);
    // One menu closing and the next opening in the same key press is a move
    // from menu to menu.
    auto moving = std::make_shared<bool>(false);
    for (QAction* action : bar->actions())
        if (QMenu* menu = action->menu()) {
            QObject::connect(menu, &QMenu::aboutToHide, bar, [bar, moving] {
                *moving = true;
                QTimer::singleShot(0, bar, [moving] { *moving = false; });
            });
            QObject::connect(menu, &QMenu::aboutToShow, bar, [bar, menu, moving] {
                if (*moving)
                    tellOpenedMenu(bar, menu);
            });
        }
    auto* key = new QShortcut(QKeySequence(Qt::Key_F10), bar->window());
    key->setObjectName(QStringLiteral("MenuBarKey"));
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, bar, [bar] {
        for (QAction* menu : bar->actions())
            if (menu->isVisible() && menu->isEnabled() && !menu->isSeparator()) {
                bar->setActiveAction(menu);  // opens it
                return;
            }
    });
}

}  // namespace toolkit
