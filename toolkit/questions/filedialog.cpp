// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/questions/filedialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace toolkit {

FileDialog::FileDialog(FileRequest::Mode mode, QString title, QString filter)
    : mode_(mode), title_(std::move(title)), filter_(std::move(filter))
{
}

bool FileDialog::execute(Asker& asker)
{
    FileRequest request;
    request.mode = mode_;
    request.title = title_;
    request.filter = filter_;
    request.mustExist = mustExist_;
    request.fileName = fileName_;
    std::optional<QString> answer = asker.askFile(request);
    if (!answer || answer->isEmpty())
        return false;
    QString name = *answer;
    const QString typed = QFileInfo(name).fileName();
    if (!defaultExt_.isEmpty() && !typed.isEmpty() && QFileInfo(name).suffix().isEmpty()) {
        // A name that ends in dots has no extension either: "dot." becomes
        // "dot.lea", not "dot..lea". A name of dots alone keeps them.
        if (typed.count(QLatin1Char('.')) < typed.size())
            while (name.endsWith(QLatin1Char('.')))
                name.chop(1);
        name += QLatin1Char('.') + defaultExt_;
    }
    fileName_ = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    return true;
}

std::string FileDialog::fileNameBytes() const
{
    return QFile::encodeName(fileName_).toStdString();
}

}  // namespace toolkit
