// SPDX-License-Identifier: GPL-3.0-or-later
// The program's application object: the handler guard's last line, around
// every event Qt delivers.
#pragma once

#include "toolkit/questions/asker.h"

#include <QApplication>

namespace toolkit {

// The application object, with a last guard around every event it delivers.
// The program reads its own command line (a league, --help, --version: see
// app/commandline.h), so Qt is given only the program's name: Qt's options
// (-reverse, -qwindowtitle, -platform, -platformpluginpath, ...) never act,
// whatever the command line holds.
class Application : public QApplication {
public:
    Application(int argc, char** argv);
    void setAsker(Asker* asker) { asker_ = asker; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    Asker* asker_ = nullptr;
};

}  // namespace toolkit
