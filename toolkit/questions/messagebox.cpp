// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/questions/messagebox.h"

#include "toolkit/controls/layout.h"
#include "toolkit/desktop/maximise.h"
#include "toolkit/desktop/windowplacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>

#include <cmath>

namespace toolkit {

namespace {

// The message, wrapped at word boundaries and, where a word is longer than a
// line (a file name without blanks), anywhere in it: QLabel breaks lines only
// between words and cuts a long name off at the box's edge. Sized once to its
// lines; plain text only, as file and team names are never markup.
class MessageText : public QLabel {
public:
    // Lays the text out once to find its size, then fixes the widget to it. A later change of text
    // or font would not resize it.
    MessageText(const QString& text, int wrapWidth, QWidget* parent) : QLabel(text, parent), wrapWidth_(wrapWidth)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        QTextLayout lines;
        layOut(lines);
        QRectF used;
        // Each line is set to the full wrap width; the natural rectangle covers only the part its
        // text fills, so a short message gives a narrow box.
        for (int i = 0; i < lines.lineCount(); ++i)
            used |= lines.lineAt(i).naturalTextRect();
        // Rounded up so that no fraction of a pixel is cut off. An empty text still gets one pixel
        // by one line of height.
        setFixedSize(QSize(int(std::ceil(used.right())), int(std::ceil(used.bottom())))
                         .grownBy(contentsMargins())
                         .expandedTo(QSize(1, fontMetrics().height())));
    }

    // The layout must use the measured size: QLabel's own hints come from its own line breaking,
    // which differs from layOut().
    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return size(); }
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        QTextLayout lines;
        // The same layout as in the constructor, so the lines break where they were measured.
        layOut(lines);
        lines.draw(&painter, contentsRect().topLeft());
    }

private:
    void layOut(QTextLayout& lines) const
    {
        QString text = this->text();
        // QTextLayout holds a single paragraph and breaks at a line separator, not at a newline
        // character.
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        lines.setText(text);
        lines.setFont(font());
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        lines.setTextOption(option);
        lines.beginLayout();
        qreal y = 0;
        // createLine() returns an invalid line once the text is used up. The layout does not stack
        // lines itself, so y adds up their heights.
        for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
            line.setLineWidth(wrapWidth_);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        lines.endLayout();
    }

    int wrapWidth_;
};

}  // namespace

QString captionFor(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Information:
        return QStringLiteral("Information");
    case BoxKind::Error:
        return QStringLiteral("Error");
    case BoxKind::Confirmation:
        return QStringLiteral("Confirm");
    }
    return {};
}

BoxAnswer messageBox(Asker& asker, BoxKind kind, const QString& text, BoxButtons buttons)
{
    return asker.askBox(BoxRequest{kind, captionFor(kind), text, buttons});
}

// Replaces each tab with blanks up to the next multiple of 8, counting columns from the last
// newline. In "ab", tab, "c" the tab stands at column 2 and becomes 6 blanks, so "c" lands in
// column 8; a tab already at column 8 becomes 8 blanks.
QString MessageBox::expandTabs(const QString& text)
{
    QString out;
    int column = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('\t')) {
            const int spaces = 8 - column % 8;
            out += QString(spaces, QLatin1Char(' '));
            column += spaces;
        } else {
            out += c;
            column = (c == QLatin1Char('\n')) ? 0 : column + 1;
        }
    }
    return out;
}

MessageBox::MessageBox(const BoxRequest& request, QWidget* parent) : QDialog(parent), buttons_(request.buttons)
{
    setObjectName(QStringLiteral("MessageBox"));
    setWindowTitle(request.caption);
    setModal(true);
    // Caption, system menu and close control; no minimise or maximise buttons.
    setWindowFlags(kFixedDialogFlags);
    new FrameCentred(this);
    followMaximising(this, WhenMaximised::GoBack);
    // Set before the message label is made, as that measures itself in its constructor with the
    // font it has then.
    setFont(QApplication::font("QMessageBox"));

    QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
    switch (request.kind) {
    case BoxKind::Information:
        pixmap = QStyle::SP_MessageBoxInformation;
        break;
    case BoxKind::Error:
        pixmap = QStyle::SP_MessageBoxCritical;
        break;
    case BoxKind::Confirmation:
        pixmap = QStyle::SP_MessageBoxQuestion;
        break;
    }
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // Half the screen is the wrap width: 960 on a screen 1920 wide, 640 when there is no screen.
    const int halfScreen = screen ? screen->availableGeometry().width() / 2 : 640;
    auto* message = new MessageText(expandTabs(request.text), halfScreen, this);
    message->setObjectName(QStringLiteral("message"));

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addWidget(message, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // Adds a button only if the request has it. The calls below fix the order, and the object
    // names are what the default-button search goes by.
    auto addButton = [&](BoxButton which, const QString& caption, BoxAnswer answer, const char* name) {
        if (!buttons_.testFlag(which))
            return;
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumWidth(75);
        connect(b, &QPushButton::clicked, this, [this, answer] { finish(answer); });
        row->addWidget(b);
    };
    addButton(BoxButton::Yes, QStringLiteral("&Yes"), BoxAnswer::Yes, "yes");
    addButton(BoxButton::No, QStringLiteral("&No"), BoxAnswer::No, "no");
    addButton(BoxButton::Ok, QStringLiteral("OK"), BoxAnswer::Ok, "ok");
    row->addStretch(1);

    // Yes is the default where present, otherwise OK. A box with only No finds neither, and no
    // default is set here.
    if (auto* def = findChild<QPushButton*>(buttons_.testFlag(BoxButton::Yes) ? QStringLiteral("yes")
                                                                              : QStringLiteral("ok"))) {
        def->setDefault(true);
        def->setFocus();
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(row);
    // Keeps the dialog at the size its contents need, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

BoxAnswer MessageBox::run()
{
    adjustSize();  // centred by its frame as it shows (FrameCentred)
    exec();
    return answer_;
}

void MessageBox::finish(BoxAnswer answer)
{
    // Stored before done() ends exec(), since run() returns this member and ignores the dialog's
    // result code.
    answer_ = answer;
    done(0);
}

void MessageBox::keyPressEvent(QKeyEvent* event)
{
    // Escape is answered here because QDialog's own handling would reject the dialog without
    // setting the answer. It means No where there is a No button, OK in a box with OK alone, and
    // Cancel otherwise, as with Yes alone.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (buttons_.testFlag(BoxButton::No))
            finish(BoxAnswer::No);
        else if (buttons_ == BoxButtons(BoxButton::Ok))
            finish(BoxAnswer::Ok);
        else
            finish(BoxAnswer::Cancel);
        return;
    }
    // As in the desktop's own boxes, a button's underlined letter works
    // without Alt as well: Y answers Yes, N answers No.
    if (event->modifiers() == Qt::NoModifier) {
        for (QPushButton* button : findChildren<QPushButton*>()) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            // The mnemonic of "&Yes" is Alt+Y, and key() drops the Alt, so a plain Y matches. "OK"
            // has no underlined letter and gives an empty sequence, which must be ruled out before
            // its first key is read.
            if (!mnemonic.isEmpty() && mnemonic[0].key() == event->key()) {
                button->click();
                return;
            }
        }
    }
    // Other keys, such as Enter for the default button, are left to QDialog.
    QDialog::keyPressEvent(event);
}

void MessageBox::closeEvent(QCloseEvent* event)
{
    // Only the window's close control gets here: buttons end the box by done().
    answer_ = BoxAnswer::Cancel;
    QDialog::closeEvent(event);
}

}  // namespace toolkit
