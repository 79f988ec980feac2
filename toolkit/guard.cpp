#include "toolkit/guard.h"

#include "toolkit/textcodec.h"

#include <new>

namespace toolkit {

// Kept once, as Qt's application name. Not the display name: Qt would append
// that to every window caption.
void setApplicationTitle(const QString& title)
{
    QCoreApplication::setApplicationName(title);
}

QString applicationTitle()
{
    return QCoreApplication::applicationName();
}

QString unhandledText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showUnhandled(Asker& asker, const QString& message)
{
    try {
        asker.askBox(BoxRequest{BoxKind::Error, applicationTitle(), unhandledText(message), Ok});
    } catch (...) {
        // Nothing sensible is left to do if the box itself fails.
    }
}

void showUnhandled(Asker& asker, const std::exception& error)
{
    // The library's own text for it means nothing to a user.
    if (dynamic_cast<const std::bad_alloc*>(&error))
        showUnhandled(asker, QStringLiteral("Not enough memory to finish this action"));
    else
        showUnhandled(asker, decodeText(error.what()));
}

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
