#include "forms/helppas.h"

#include "toolkit/fonts.h"
#include "toolkit/noescape.h"
#include "toolkit/guard.h"
#include "toolkit/picturebutton.h"
#include "toolkit/textcodec.h"
#include "toolkit/windowplacement.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>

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

// The whole file, or nothing when it cannot be read or is larger than `limit`.
std::optional<std::string> readWholeFile(const QString& name, std::size_t limit)
{
    // Not a plain file (a folder, a pipe): opening it would fail or block.
    if (!QFileInfo(name).isFile())
        return std::nullopt;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() > static_cast<qint64>(limit))
        return std::nullopt;
    // Read one byte past the limit: the file may have grown since size().
    const QByteArray bytes = file.read(static_cast<qint64>(limit) + 1);
    if (file.error() != QFileDevice::NoError || static_cast<std::size_t>(bytes.size()) > limit)
        return std::nullopt;
    return bytes.toStdString();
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
    Memo1 = new MemoEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(8, 16, 625, 385);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    Memo1->setPlainText(QStringLiteral("Memo1"));

    BitBtn1 = toolkit::PictureButton::closeButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(640, 104, 75, 25);

    setTabOrder(Memo1, BitBtn1);
    Memo1->setFocus();

    toolkit::runGuarded(asker_, [this] { FormCreate(); });
}

void THelp::FormCreate()
{
    const std::optional<std::string> bytes = readWholeFile(QStringLiteral("readme.txt"), kHelpTextLimit);
    if (!bytes) {
        toolkit::messageBox(asker_, toolkit::BoxKind::Error, QStringLiteral("Can't open readme.txt"), toolkit::Ok);
        return;
    }
    Memo1->setPlainText(toolkit::decodeText(helpText(*bytes)));
}
