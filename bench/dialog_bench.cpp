// SPDX-License-Identifier: GPL-3.0-or-later
// How long a file question takes to put its dialog on the screen: the first
// time, and each time after. Prints figures; run it under the platform to
// measure (scripts/bench.sh sets offscreen; QT_QPA_PLATFORM=xcb for a real X
// server).
#include "toolkit/questions/filedialog.h"
#include "toolkit/questions/qtasker.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // As the program does: the dialog neither reads nor writes Qt's shared settings.
    toolkit::storeNoDialogSettings();
    QTemporaryDir dir;
    for (int i = 0; i < 40; ++i) {
        QFile file(dir.filePath(QStringLiteral("league %1.lea").arg(i)));
        if (!file.open(QIODevice::WriteOnly) || file.write("Genk\r\nEupen\r\n") < 0)
            return 1;
    }
    QDir::setCurrent(dir.path());
    toolkit::QtAsker asker;
    toolkit::FileDialog open(toolkit::FileRequest::Mode::Open, QStringLiteral("Open a League file"),
                             QStringLiteral("Veldor Picker League files|*.lea"));
    constexpr int kShows = 21;
    std::vector<double> ms;
    for (int i = 0; i < kShows; ++i) {
        QElapsedTimer clock;
        clock.start();
        // The first turn of the dialog's own event loop: it is on the screen.
        QTimer::singleShot(0, [&] {
            ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            if (QWidget* dialog = QApplication::activeModalWidget())
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        });
        open.execute(asker);
    }
    std::vector<double> again(ms.begin() + 1, ms.end());
    std::sort(again.begin(), again.end());
    std::printf("file dialog on %s: first shown in %.1f ms; shown again: median %.1f ms, max %.1f ms (%d times)\n",
                qPrintable(QGuiApplication::platformName()), ms.front(), again[again.size() / 2], again.back(),
                kShows - 1);
    return 0;
}
