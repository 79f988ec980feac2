/*
 * Puts a file question to an Asker and keeps the answer as a clean absolute path, which goes out
 * again with the next request.
 */
#include "toolkit/filedialog.h"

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
    request.defaultExt = defaultExt_;
    request.mustExist = mustExist_;
    request.fileName = fileName_;
    std::optional<QString> answer = asker.askFile(request);
    // No answer, or an empty one, leaves fileName_ as it was.
    if (!answer || answer->isEmpty())
        return false;
    QString name = *answer;
    // With "lea" as the default, "cup" becomes "cup.lea", while "cup.txt" and "cups/" gain
    // nothing.
    if (!defaultExt_.isEmpty() && QFileInfo(name).suffix().isEmpty() && !name.endsWith(QLatin1Char('/')))
        name += QLatin1Char('.') + defaultExt_;
    fileName_ = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    return true;
}

std::string FileDialog::fileNameBytes() const
{
    return QFile::encodeName(fileName_).toStdString();
}

}  // namespace toolkit
