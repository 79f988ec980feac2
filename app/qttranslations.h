// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (the file dialog's labels and buttons, the edit boxes'
// menus) in the user's language, so that a dialog speaks one language; the
// program's own texts are not translated.
#pragma once

#include <QLocale>

namespace app {

// Installs Qt's translation for the locale, when one is installed; true if
// it did. The windows keep their left-to-right layout whatever the language.
bool loadQtTranslations(const QLocale& locale = QLocale());

}  // namespace app
