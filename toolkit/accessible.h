// What assistive technology (screen readers, accessibility-based test
// clients) gets from our controls beyond Qt's defaults: plain-text labels are
// read as text, our status bar is a status bar, our message box an alert.
#pragma once

#include <QString>

class QLabel;

namespace toolkit {

// Installs the interfaces once; call before the first control is made:
// Qt makes a label's interface as the label is made, and keeps it.
void installAccessibleInterfaces();

// Sets a label's text and tells assistive technology it changed: a label with
// an accessible name of its own sends no notice by itself.
void setLabelText(QLabel* label, const QString& text);

}  // namespace toolkit
