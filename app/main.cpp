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
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <vector>
#endif

namespace {

#ifdef _WIN32
// A Windows program started from Explorer or a shortcut has no console:
// what it would print goes to a message box then. Printed where the output
// goes somewhere (a file, a pipe, a console it was given).
bool hasOutput(DWORD which)
{
    const HANDLE h = GetStdHandle(which);
    return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

std::wstring wide(const std::string& utf8)
{
    std::wstring w(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0)),
                   L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), w.data(), int(w.size()));
    return w;
}

std::string utf8(const wchar_t* w)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

// The arguments as UTF-8, as the file code takes paths: argv holds them in the
// ANSI code page, which cannot spell every file name.
std::vector<std::string> utf8Arguments()
{
    std::vector<std::string> args;
    int n = 0;
    if (wchar_t** w = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i)
            args.push_back(utf8(w[i]));
        LocalFree(w);
    }
    return args;
}

bool isFile(const std::wstring& path)
{
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Windows opens a program for a document (a double-click on a .lea file) in
// the document's folder or Explorer's, and a verb has no working folder of its
// own. The program reads readme.txt and the default league from the folder it
// starts in; when that folder has no readme.txt and the program's own has
// (where the installer and the zip put them), it works from its own, as its
// shortcut starts it. The league named is made absolute first.
void startInProgramFolder(std::string& league)
{
    if (isFile(L"readme.txt"))
        return;
    std::wstring exe(32768, L'\0');
    exe.resize(GetModuleFileNameW(nullptr, exe.data(), DWORD(exe.size())));
    const std::size_t slash = exe.find_last_of(L"\\/");
    if (slash == std::wstring::npos || !isFile(exe.substr(0, slash + 1) + L"readme.txt"))
        return;
    const std::wstring given = wide(league);
    std::wstring full(32768, L'\0');
    const DWORD n = GetFullPathNameW(given.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size())
        return;
    full.resize(n);
    if (SetCurrentDirectoryW(exe.substr(0, slash + 1).c_str()))
        league = utf8(full.c_str());
}
#endif

// The text --help, --version or a mistake shows: on the standard output or
// error, or in a message box where there is none.
int show(const std::string& text, bool error, int code)
{
    std::FILE* out = error ? stderr : stdout;
#ifdef _WIN32
    // Also when the output it was given cannot be written: the text is not lost.
    if (!hasOutput(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE) || std::fputs(text.c_str(), out) < 0 ||
        std::fflush(out) != 0) {
        MessageBoxW(nullptr, wide(text).c_str(), L"Veldor Team Picker", error ? MB_ICONERROR : MB_ICONINFORMATION);
        return code;
    }
    return code;
#else
    std::fputs(text.c_str(), out);
    return std::fflush(out) == 0 ? code : 1;
#endif
}

}  // namespace

int main(int argc, char* argv[])
{
#ifdef _WIN32
    std::vector<std::string> args = utf8Arguments();
    std::vector<char*> pointers;
    for (std::string& a : args)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    if (!args.empty()) {
        argc = int(args.size());
        argv = pointers.data();
    }
#endif
    app::CommandLine line = app::parseCommandLine(argc, argv);
    switch (line.action) {
    case app::CommandLine::Action::Help:
        return show(app::usageText(app::programName(argc, argv)), false, 0);
    case app::CommandLine::Action::Version:
        return show(app::versionText(), false, 0);
    case app::CommandLine::Action::Fail: {
        const std::string name = app::programName(argc, argv);
        return show(name + ": " + line.error + "\n" + app::usageText(name), true, 2);
    }
    case app::CommandLine::Action::Run:
        break;
    }
#ifdef _WIN32
    if (line.league)
        startInProgramFolder(*line.league);
#endif

    toolkit::Application application(argc, argv);
    app::loadQtTranslations();
    toolkit::setApplicationTitle(QStringLiteral("Veldor Team Picker"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.VeldorTeamPicker"));
    QApplication::setWindowIcon(toolkit::applicationIcon());
    // The program stores no settings: Qt's file dialog neither reads nor
    // writes the file it shares with every Qt program.
    toolkit::storeNoDialogSettings();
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
