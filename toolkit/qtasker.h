// SPDX-License-Identifier: GPL-3.0-or-later
// The real answers: Qt's file dialog, our own message box, Qt's input dialog.
#pragma once

#include "toolkit/asker.h"

namespace toolkit {

class QtAsker : public Asker {
public:
    std::optional<QString> askFile(const FileRequest& request) override;
    BoxAnswer askBox(const BoxRequest& request) override;
    std::optional<QString> askText(const TextRequest& request) override;
};

// "Description|*.a;*.b|Other|*.c" as Qt wants it: "Description (*.a *.b);;Other (*.c)".
QString qtNameFilters(const QString& filter);

}  // namespace toolkit
