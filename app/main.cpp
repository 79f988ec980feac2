// SPDX-License-Identifier: GPL-3.0-or-later
// The program body: reads its command line, names the application, creates
// every window once, in a fixed order, and runs the event loop until the main
// window closes.
#include "app/commandline.h"
#include "app/qttranslations.h"
#include "draw/clock.h"
#include "forms/change.h"
#include "forms/helppas.h"
#include "forms/hoofd.h"
#include "forms/info.h"
#include "toolkit/accessible.h"
#include "toolkit/application.h"
#include "toolkit/desktop/appicon.h"
#include "toolkit/desktop/taskbarname.h"
#include "toolkit/guard.h"
#include "toolkit/questions/qtasker.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    const app::CommandLine line = app::parseCommandLine(argc, argv);
    switch (line.action) {
    case app::CommandLine::Action::Help:
        std::fputs(app::usageText(app::programName(argc, argv)).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case app::CommandLine::Action::Version:
        std::fputs(app::versionText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case app::CommandLine::Action::Fail: {
        const std::string name = app::programName(argc, argv);
        std::fputs((name + ": " + line.error + "\n" + app::usageText(name)).c_str(), stderr);
        return 2;
    }
    case app::CommandLine::Action::Run:
        break;
    }

    toolkit::Application application(argc, argv);
    app::loadQtTranslations();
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
    TMain Main(asker, clock, nullptr, line.league);
    THelp Help(asker);
    TInfoform Infoform;
    Tchangeform changeform(asker);
    Main.attach(&Help, &Infoform, &changeform);

    Main.show();
    // A task bar names the program, whatever the caption says.
    toolkit::setTaskBarName(Main, toolkit::applicationTitle());
    return application.exec();
}
