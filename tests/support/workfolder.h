// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh temporary folder that is the current folder for as long as it
// lives, as the program's folder is: the windows look their files up there.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class WorkFolder {
public:
    WorkFolder() : previous_(QDir::currentPath()) { entered_ = dir_.isValid() && QDir::setCurrent(dir_.path()); }
    ~WorkFolder() { QDir::setCurrent(previous_); }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    bool isValid() const { return entered_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    bool write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir dir_;
    QString previous_;
    bool entered_ = false;
};
