#include "forms/info.h"

#include "forms/branding.h"
#include "toolkit/fonts.h"
#include "toolkit/labels.h"
#include "toolkit/noescape.h"
#include "toolkit/windowplacement.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Wider than laid out where the stand-in font needs it, never narrower.
QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    return toolkit::makeLabel(parent, QString::fromLatin1(name), text, geometry, toolkit::TextWidth::Whole,
                              Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace

TInfoform::TInfoform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Infoform"));
    setWindowTitle(QStringLiteral("Coming Soon ..."));
    setFont(toolkit::defaultFont());
    new toolkit::FirstShowPlacement(this, QSize(544, 375));
    new toolkit::NoEscape(this);  // closed only by its close control

    Label1 = label(this, "Label1", QStringLiteral("Coming soon :"), QRect(16, 16, 249, 38));
    QFont script = toolkit::namedFont(QStringLiteral("Bertram LET"), 32,
                                      {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    script.setItalic(true);
    script.setStyleHint(QFont::Serif);
    Label1->setFont(script);
    QPalette navy = Label1->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(navy);
    Label1->setCursor(Qt::WaitCursor);

    Label2 = label(this, "Label2", QStringLiteral("More info :"), QRect(24, 304, 50, 13));

    Label4 = label(this, "Label4", QStringLiteral("?"), QRect(288, 8, 135, 298));
    // A stand-in narrow enough for the mark to fit its 135 pixels, in its
    // regular weight as the label asks for no other.
    QFont mark = toolkit::namedFont(QStringLiteral("PrincetownD"), 267,
                                    {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    mark.setStyleHint(QFont::Serif);
    Label4->setFont(mark);

    Edit1 = toolkit::makeInFont<QLineEdit>(font(), branding::homeAddress(), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setGeometry(88, 296, 121, 21);
}

void TInfoform::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every showing: the address is ready to be copied. All of it is
    // selected with the cursor at its start, so its beginning is in view.
    Edit1->setFocus();
    Edit1->setSelection(static_cast<int>(Edit1->text().size()), -static_cast<int>(Edit1->text().size()));
}
