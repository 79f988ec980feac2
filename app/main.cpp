// The program body: names the application, creates every window once, in a
// fixed order, and runs the event loop until the main window closes.
#include "draw/clock.h"
#include "forms/change.h"
#include "forms/helppas.h"
#include "forms/hoofd.h"
#include "forms/info.h"
#include "toolkit/guard.h"
#include "toolkit/qtasker.h"

int main(int argc, char* argv[])
{
    toolkit::Application application(argc, argv);
    toolkit::setApplicationTitle(QStringLiteral("Veldor Team Picker"));
    toolkit::QtAsker asker;
    application.setAsker(&asker);
    draw::SystemClock clock;

    // Creating the main window loads the default league, creating the help
    // window reads the help text; either may ask or warn before anything shows.
    TMain Main(asker, clock);
    THelp Help(asker);
    TInfoform Infoform(asker);
    Tchangeform changeform(asker);
    Main.attach(&Help, &Infoform, &changeform);

    Main.show();
    return application.exec();
}
