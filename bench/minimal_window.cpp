// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: a Qt program that shows one empty window of
// the main window's size and nothing else. With the argument "text" the
// window also holds one line of text, which costs what any window with text
// pays once: loading the font configuration and the first font.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    window.resize(778, 525);
    if (argc > 1 && std::strcmp(argv[1], "text") == 0)
        (new QLabel(QStringLiteral("One line of text"), &window))->move(20, 20);
    window.show();
    return application.exec();
}
