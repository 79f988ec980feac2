// SPDX-License-Identifier: GPL-3.0-or-later
// A file-open or file-save dialog as the forms describe one: title, filter,
// default extension, must-exist, and the name last accepted in it, which it
// opens with next time.
#pragma once

#include "toolkit/questions/asker.h"

#include <QString>

#include <string>

namespace toolkit {

class FileDialog {
public:
    FileDialog(FileRequest::Mode mode, QString title, QString filter);

    FileDialog& setDefaultExt(QString ext)
    {
        defaultExt_ = std::move(ext);
        return *this;
    }
    FileDialog& setMustExist(bool on)
    {
        mustExist_ = on;
        return *this;
    }

    // Shows the dialog; true when the user accepted a name. A typed name
    // without an extension gets the default one; a relative name is made
    // absolute against the current folder.
    bool execute(Asker& asker);

    const QString& fileName() const { return fileName_; }
    // The name as the file system wants it, for the core.
    std::string fileNameBytes() const;

private:
    FileRequest::Mode mode_;
    QString title_;
    QString filter_;
    QString defaultExt_;
    bool mustExist_ = false;
    QString fileName_;
};

}  // namespace toolkit
