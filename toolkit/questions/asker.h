// SPDX-License-Identifier: GPL-3.0-or-later
// The one seam for every modal question the program asks: file dialogs,
// message boxes, the unhandled-error box and one line of text. Forms get an Asker injected;
// the program passes QtAsker, tests pass a scripted one and read back what
// was asked.
#pragma once

#include <QFlags>
#include <QString>

#include <optional>

namespace toolkit {

enum class BoxKind { Information, Error, Confirmation };

// Buttons present in a box; they always stand in the order Yes, No, OK.
enum class BoxButton : unsigned { Yes = 1, No = 2, Ok = 4 };
Q_DECLARE_FLAGS(BoxButtons, BoxButton)

enum class BoxAnswer { Yes, No, Ok, Cancel };

struct BoxRequest {
    BoxKind kind = BoxKind::Information;
    QString caption;  // "Information", "Error", "Confirm", or the title for unhandled errors
    QString text;
    BoxButtons buttons = BoxButton::Ok;
};

struct FileRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title;
    QString filter;  // "Description|*.ext", as the forms state it
    bool mustExist = false;
    QString fileName;  // what the dialog opens with
};

struct TextRequest {
    QString caption;
    QString label;           // the question, above the edit box
    QString text;            // what the edit box starts with
    bool multiLine = false;  // a box for a pasted text of several lines
};

class Asker {
public:
    virtual ~Asker() = default;
    // The name the user accepted, or nothing when the dialog was cancelled.
    virtual std::optional<QString> askFile(const FileRequest& request) = 0;
    virtual BoxAnswer askBox(const BoxRequest& request) = 0;
    // The text the user accepted, or nothing when the question was cancelled.
    virtual std::optional<QString> askText(const TextRequest& request) = 0;
};

QString captionFor(BoxKind kind);

// A box of one of the standard kinds, with its standard caption.
BoxAnswer messageBox(Asker& asker, BoxKind kind, const QString& text, BoxButtons buttons);

}  // namespace toolkit

Q_DECLARE_OPERATORS_FOR_FLAGS(toolkit::BoxButtons)
