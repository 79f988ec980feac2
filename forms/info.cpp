// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/info.h"

#include "forms/branding.h"
#include "toolkit/controls/labels.h"
#include "toolkit/controls/layout.h"
#include "toolkit/desktop/colours.h"
#include "toolkit/desktop/fonts.h"
#include "toolkit/desktop/noescape.h"
#include "toolkit/desktop/windowplacement.h"

#include <QLabel>
#include <QLineEdit>

TInfoform::TInfoform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Infoform"));
    setWindowTitle(QStringLiteral("Coming Soon ..."));
    setFont(toolkit::defaultFont());
    new toolkit::FirstShowPlacement(this, QSize(544, 375));
    new toolkit::NoEscape(this);  // closed only by its close control

    Label1 = toolkit::makeBoxLabel(this, QStringLiteral("Label1"), QStringLiteral("Coming soon :"),
                                   QRect(16, 16, 249, 38));
    QFont script = toolkit::namedFont(QStringLiteral("Bertram LET"), 32, toolkit::Substitute::Serif);
    script.setItalic(true);
    Label1->setFont(script);
    toolkit::setReadableTextColour(Label1, QColor(0, 0, 128));  // navy, lighter on a dark window
    Label1->setCursor(Qt::WaitCursor);

    Label2 = toolkit::makeBoxLabel(this, QStringLiteral("Label2"), QStringLiteral("More info :"),
                                   QRect(24, 304, 50, 13));

    Label4 = toolkit::makeBoxLabel(this, QStringLiteral("Label4"), QStringLiteral("?"), QRect(288, 8, 135, 298));
    // A stand-in narrow enough for the mark to fit its 135 pixels, in its
    // regular weight as the label asks for no other.
    QFont mark = toolkit::namedFont(QStringLiteral("PrincetownD"), 267, toolkit::Substitute::Serif);
    Label4->setFont(mark);

    Edit1 =
        toolkit::placed(toolkit::withApplicationFont(font(),
                                                     [this] { return new QLineEdit(branding::homeAddress(), this); }),
                        QStringLiteral("Edit1"), QRect(88, 296, 121, 21));
    Edit1->setReadOnly(true);
    Edit1->setAccessibleName(QStringLiteral("More info"));
    Edit1->setAccessibleDescription(QStringLiteral("A web address to copy"));
    Label2->setBuddy(Edit1);  // read as the address's caption; "More info :" has no "&"
}

void TInfoform::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every showing: the address is ready to be copied. All of it is
    // selected with the cursor at its start, so its beginning is in view.
    Edit1->setFocus();
    Edit1->setSelection(static_cast<int>(Edit1->text().size()), -static_cast<int>(Edit1->text().size()));
}
