// SPDX-License-Identifier: GPL-3.0-or-later
// Accessible names and descriptions for the controls of our windows, so that
// a screen reader or an accessibility-based test client can find and read
// them: "Player 3" and "Player 3 team" in the results column, the lists by
// their captions, buttons by what they do.
#pragma once

class QWidget;

namespace forms {

// Describes the controls of one of the four windows (found by its object
// name). Installs the toolkit's accessible interfaces too, so a test needs
// only this call. Throws std::logic_error for any other window, or when the
// window lacks a control or caption label the table names: a control renamed
// in its form never loses its name unnoticed.
void describeForAccessibility(QWidget& window);

}  // namespace forms
