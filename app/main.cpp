// SPDX-License-Identifier: GPL-3.0-or-later
// The program body: names the application, creates every window once, in a
// fixed order, and runs the event loop until the main window closes.
#include "draw/clock.h"
#include "forms/accessibility.h"
#include "forms/change.h"
#include "forms/helppas.h"
#include "forms/hoofd.h"
#include "forms/info.h"
#include "toolkit/accessible.h"
#include "toolkit/appicon.h"
#include "toolkit/guard.h"
#include "toolkit/qtasker.h"

int main(int argc, char* argv[])
{
    toolkit::Application application(argc, argv);
    toolkit::setApplicationTitle(QStringLiteral("Veldor Team Picker"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.VeldorTeamPicker"));
    QApplication::setWindowIcon(toolkit::applicationIcon());
    toolkit::QtAsker asker;
    application.setAsker(&asker);
    draw::SystemClock clock;
    // Before any window exists: Qt keeps the first interface made for a control.
    toolkit::installAccessibleInterfaces();

    // Creating the main window loads the default league, creating the help
    // window reads the help text; either may ask or warn before anything shows.
    TMain Main(asker, clock);
    THelp Help(asker);
    TInfoform Infoform;
    Tchangeform changeform(asker);
    Main.attach(&Help, &Infoform, &changeform);
    forms::describeForAccessibility(Main);
    forms::describeForAccessibility(Help);
    forms::describeForAccessibility(Infoform);
    forms::describeForAccessibility(changeform);

    Main.show();
    return application.exec();
}
