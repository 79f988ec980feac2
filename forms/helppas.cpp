// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/helppas.h"

#include "files/helptext.h"
#include "files/platform.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/picturebutton.h"
#include "toolkit/desktop/fonts.h"
#include "toolkit/desktop/noescape.h"
#include "toolkit/desktop/windowplacement.h"
#include "toolkit/guard.h"
#include "toolkit/textcodec.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <exception>
#include <optional>
#include <string>

namespace {

// A multi-line edit box that leaves Enter to its window, as a memo that does
// not want returns: only Ctrl+Enter starts a new line. Tab moves the focus.
class MemoEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (event->modifiers() & Qt::ControlModifier) {
                textCursor().insertBlock();
                ensureCursorVisible();
                event->accept();
            } else {
                event->ignore();  // on to the window, which presses its default button if it has one
            }
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }
};

// The edit box lays a line out again each time any of it is drawn, which the
// blinking cursor does twice a second: cheap for a line of a hundred
// characters, a quarter of a second for one of a million. A long line keeps
// its layout instead, at the cost of the memory it holds.
constexpr int kLongLine = 4096;

void keepLongLinesLaidOut(QPlainTextEdit* memo)
{
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        if (block.length() > kLongLine)
            block.layout()->setCacheEnabled(true);
}

}  // namespace

THelp::THelp(toolkit::Asker& asker, QWidget* parent) : QDialog(parent), asker_(asker)
{
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(QStringLiteral("Help"));
    setFont(toolkit::defaultFont());
    new toolkit::FirstShowPlacement(this, QSize(736, 450));
    new toolkit::NoEscape(this);  // closed only by its Close button or close control

    // No layout: the controls keep their places and sizes when the window is resized.
    Memo1 = toolkit::placed(toolkit::withApplicationFont(font(), [this] { return new MemoEdit(this); }),
                            QStringLiteral("Memo1"), QRect(8, 16, 625, 385));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    Memo1->setPlainText(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Help text"));
    Memo1->setAccessibleDescription(QStringLiteral("The help from readme.txt. Ctrl+Enter: a new line."));

    BitBtn1 = toolkit::placed(toolkit::PictureButton::closeButton(this), QStringLiteral("BitBtn1"),
                              QRect(640, 104, 75, 25));
    BitBtn1->setAccessibleDescription(QStringLiteral("Close the window"));

    setTabOrder(Memo1, BitBtn1);
    Memo1->setFocus();

    toolkit::runGuarded(asker_, [this] { FormCreate(); });
}

void THelp::FormCreate()
{
    // Read as a league is: no sharing, never blocking, regular files only.
    std::optional<std::string> text;
    try {
        text = league::helpText(league::platform::readWholeFile("readme.txt", league::kHelpTextLimit));
    } catch (const std::exception&) {
        // Missing, held by another program, not a file, too large: one box.
    }
    if (!text || !league::helpTextFits(*text)) {
        toolkit::messageBox(asker_, toolkit::BoxKind::Error, QStringLiteral("Can't open readme.txt"),
                            toolkit::BoxButton::Ok);
        return;
    }
    Memo1->setPlainText(toolkit::decodeText(*text));
    keepLongLinesLaidOut(Memo1);
}
