// SPDX-License-Identifier: GPL-3.0-or-later
// The real answers: Qt's file dialog, our own message box, Qt's input dialog.
#pragma once

#include "toolkit/questions/asker.h"

#include <memory>

namespace toolkit {

// Its file dialogs store nothing once storeNoDialogSettings() has run: the
// program body calls it at start-up, a test that shows a dialog in its setup.
class QtAsker : public Asker {
public:
    QtAsker();
    ~QtAsker() override;
    QtAsker(const QtAsker&) = delete;
    QtAsker& operator=(const QtAsker&) = delete;

    // Each kind of file question (mode, title, filter) has one dialog, built
    // the first time it is asked and shown again after: building one costs
    // tens of milliseconds, showing a built one a few.
    std::optional<QString> askFile(const FileRequest& request) override;
    BoxAnswer askBox(const BoxRequest& request) override;
    std::optional<QString> askText(const TextRequest& request) override;

private:
    struct FileDialogs;
    std::unique_ptr<FileDialogs> fileDialogs_;
};

// "Description|*.a;*.b|Other|*.c" as Qt wants it: "Description (*.a *.b);;Other (*.c)".
QString qtNameFilters(const QString& filter);

// Qt's file dialog reads and writes its history, folders and view in a
// settings file shared by every Qt program (QtProject.conf); the program
// stores nothing, so that file is neither read nor written. Points every
// QSettings path of the process nowhere, so it is the program body's to
// call, once, before the first dialog (on Windows the registry is looked
// after by the asker itself).
void storeNoDialogSettings();

}  // namespace toolkit
