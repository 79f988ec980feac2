// SPDX-License-Identifier: GPL-3.0-or-later
// A league file dragged onto a window: what the drag carries and whether to
// take it. Both windows that open league files take one the same way.
#pragma once

#include <QObject>

#include <functional>
#include <string>

class QDropEvent;
class QMimeData;
class QWidget;

namespace toolkit {

class Asker;

// The full name, as the bytes the system knows it by, of the one local
// league file a drag carries, else empty: a name that does not end in
// ".lea" or holds a NUL once decoded is no league file. Whether the file can
// be read is found out only on the drop, as with a name typed into the open
// dialog.
std::string draggedLeague(const QMimeData* mime);

// For drag enter, drag move and drop alike: takes a drag of one league file
// as a copy and returns its name; refuses anything else and returns empty.
std::string acceptLeagueDrop(QDropEvent* event);

// A window's drop of one league file: made on the window, it takes every
// drag the window gets as acceptLeagueDrop does and hands the name dropped
// to `open`, through the guard. A widget with drops of its own (an edit box
// takes text) passes only league files on to it.
class LeagueDrop : public QObject {
public:
    using Open = std::function<void(const std::string& fileName)>;
    LeagueDrop(QWidget& window, Asker& asker, Open open);
    void passOnFrom(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    Asker& asker_;
    Open open_;
};

}  // namespace toolkit
