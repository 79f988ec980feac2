// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology (screen readers, accessibility-based test
// clients) gets from our controls beyond Qt's defaults: plain-text labels are
// read as text, one-line boxes read whole, our status bar is a status bar,
// our message box an alert.
#pragma once

#include <QString>
#include <QWidget>
#include <Qt>

class QLabel;
class QTimer;

namespace toolkit {

// Installs the interfaces once; call before the first control is made:
// Qt makes a label's interface as the label is made, and keeps it.
void installAccessibleInterfaces();

// Sets a label's text and tells assistive technology it changed: a label with
// an accessible name of its own sends no notice by itself.
void setLabelText(QLabel* label, const QString& text);

// Shows as much of a text as fits in `width` pixels, shortened with "…" where
// `mode` says; assistive technology still reads the whole text.
void setElidedLabelText(QLabel* label, const QString& text, Qt::TextElideMode mode, int width);

// Says a short text through assistive technology without taking the focus
// from where the user is: a screen reader reads an object of the
// notification role out as it is shown, so each text shows it anew. Nothing
// to see: it paints nothing and takes no input.
class Announcer : public QWidget {
    Q_OBJECT
public:
    // A screen reader flooded with changes drops all but focus changes, and
    // the step that makes the text (a dialog closing, a column of results
    // changing) makes many: the text is shown once they have passed. Texts
    // announced closer together than this, the last is said.
    static constexpr int kSettleMs = 150;

    explicit Announcer(QWidget* parent);

    void announce(const QString& text);
    // The text said last, or about to be.
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QTimer* settle_;
};

}  // namespace toolkit
