// SPDX-License-Identifier: GPL-3.0-or-later
// Accessible names and descriptions for the controls of our windows, so that
// a screen reader or an accessibility-based test client can find and read
// them: "Player 3" and "Player 3 team" in the results column, the lists by
// their captions, buttons by what they do.
#pragma once

class QWidget;

namespace forms {

// Describes the controls of one of the four windows (found by its object
// name); other windows are left as they are. Installs the toolkit's
// accessible interfaces too, so a test needs only this call.
void describeForAccessibility(QWidget& window);

}  // namespace forms
