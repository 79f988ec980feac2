// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/desktop/menukeys.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>
#include <QPainter>
#include <QShortcut>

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

}  // namespace

void addMenuBarKeys(QMenuBar* bar)
{
    new KeyboardMark(bar);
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
