// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/reveal.h"

#include "toolkit/accessible.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Light on black, well past the 7:1 contrast a shared screen across a room needs.
const QColor kBackground(Qt::black);
const QColor kPlayerInk(Qt::white);
const QColor kClubInk(255, 221, 0);
const QColor kSmallInk(224, 224, 224);

QLabel* makeLine(QWidget* parent, const QString& name, const QColor& ink)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
    return label;
}

// The largest pixel size, up to `size`, at which each word of `text` fits
// `width`, so a long club name shrinks instead of being cut.
int fittingSize(QFont font, const QString& text, int size, int width)
{
    const int smallest = std::max(8, size / 4);
    for (; size > smallest; size = size * 9 / 10) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (std::all_of(words.begin(), words.end(),
                        [&](const QString& word) { return metrics.horizontalAdvance(word) <= width; }))
            break;
    }
    return size;
}

}  // namespace

RevealWindow::RevealWindow(std::vector<Row> rows, const QString& instant, QWidget* parent)
    : QDialog(parent), rows_(std::move(rows))
{
    setObjectName(QStringLiteral("RevealWindow"));
    setWindowTitle(QStringLiteral("Reveal one by one"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);

    playerLabel_ = makeLine(this, QStringLiteral("playerLabel"), kPlayerInk);
    clubLabel_ = makeLine(this, QStringLiteral("clubLabel"), kClubInk);
    instantLabel_ = makeLine(this, QStringLiteral("instantLabel"), kSmallInk);
    instantLabel_->setText(instant);
    hintLabel_ = makeLine(this, QStringLiteral("hintLabel"), kSmallInk);
    hintLabel_->setText(QStringLiteral("Space, Enter or a click: next    Escape: close"));
    announcer_ = new toolkit::Announcer(this);
    announcer_->setObjectName(QStringLiteral("announcer"));

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(2);
    layout->addWidget(playerLabel_);
    layout->addWidget(clubLabel_);
    layout->addStretch(3);
    layout->addWidget(instantLabel_);
    layout->addWidget(hintLabel_);
    showStep();
}

QString RevealWindow::shownPlayer() const
{
    return playerLabel_->text();
}

QString RevealWindow::shownClub() const
{
    return clubLabel_->text();
}

QString RevealWindow::spoken() const
{
    return announcer_->text();
}

void RevealWindow::advance()
{
    if (step_ + 1 >= 2 * rows_.size()) {
        close();
        return;
    }
    ++step_;
    showStep();
}

void RevealWindow::showStep()
{
    if (rows_.empty())
        return;
    const Row& row = rows_[step_ / 2];
    const bool withClub = step_ % 2 == 1;
    playerLabel_->setText(row.player);
    // The club's line keeps its height while hidden, so nothing jumps.
    clubLabel_->setText(withClub ? row.club : QStringLiteral(" "));
    // The window keeps the focus, so what has just appeared is announced:
    // a window renamed is not read out (Qt 6.4 sends the window, not its new
    // name, with the change).
    announcer_->announce(withClub ? row.player + QStringLiteral(": ") + row.club : row.player);
    fitFonts();
}

void RevealWindow::fitFonts()
{
    // Sized to the window: the player a tenth of its height, the club a
    // sixth, the instant and the hint a thirtieth.
    const int h = std::max(height(), 120);
    const int w = std::max(width() - 40, 100);
    QFont big = font();
    big.setBold(true);
    big.setPixelSize(fittingSize(big, playerLabel_->text(), h / 10, w));
    playerLabel_->setFont(big);
    big.setPixelSize(fittingSize(big, clubLabel_->text(), h / 6, w));
    clubLabel_->setFont(big);
    QFont small = font();
    small.setPixelSize(std::max(12, h / 30));
    instantLabel_->setFont(small);
    hintLabel_->setFont(small);
}

void RevealWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        advance();
        return;
    default:
        QDialog::keyPressEvent(event);  // Escape closes
    }
}

void RevealWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        advance();
        return;
    }
    QDialog::mousePressEvent(event);
}

void RevealWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    fitFonts();
}

void RevealWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // The keys go back to the main window, also where no window manager
    // hands the activation back.
    if (parentWidget())
        parentWidget()->window()->activateWindow();
}
