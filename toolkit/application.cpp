// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/application.h"

#include "toolkit/guard.h"

namespace toolkit {

namespace {
// QApplication keeps a reference to the count and the vector for its whole
// life, so they live as long as the program.
int& nameOnlyCount()
{
    static int count = 1;
    return count;
}
char** nameOnly(int argc, char** argv)
{
    static char fallback[] = "teampicker";
    static char* vector[2] = {fallback, nullptr};
    if (argc > 0 && argv && argv[0])
        vector[0] = argv[0];
    return vector;
}
}  // namespace

Application::Application(int argc, char** argv) : QApplication(nameOnlyCount(), nameOnly(argc, argv)) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        if (asker_)
            showUnhandled(*asker_, error);
    } catch (...) {
        if (asker_)
            showUnhandled(*asker_, QStringLiteral("Unknown error"));
    }
    return false;
}

}  // namespace toolkit
