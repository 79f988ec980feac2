// SPDX-License-Identifier: GPL-3.0-or-later
// The last draw revealed one player at a time, for a shared screen: a
// maximised window, large type that grows with it, light on black. It shows
// "Player 1", then its club on Space, Enter or a click, then the next
// player, to the last; the draw's instant stays at the bottom. Escape, or
// the key press after the last club, closes it. Nothing is drawn here: the
// window gets the rows as they were shown.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
namespace toolkit {
class Announcer;
}

class RevealWindow : public QDialog {
    Q_OBJECT
public:
    struct Row {
        QString player;  // "Player 1"
        QString club;    // as the results column shows it
    };

    RevealWindow(std::vector<Row> rows, const QString& instant, QWidget* parent);

    // The next half step: the club of the player shown, or the next player;
    // after the last club, closes the window.
    void advance();
    // What is on screen, and what a screen reader was last given.
    QString shownPlayer() const;
    QString shownClub() const;
    QString spoken() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showStep();
    void fitFonts();

    std::vector<Row> rows_;
    std::size_t step_ = 0;  // player step_ / 2, with the club on odd steps

    QLabel* playerLabel_ = nullptr;
    QLabel* clubLabel_ = nullptr;
    QLabel* instantLabel_ = nullptr;
    QLabel* hintLabel_ = nullptr;
    toolkit::Announcer* announcer_ = nullptr;
};
