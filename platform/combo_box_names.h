#pragma once

namespace platform {

// Names every combo box for screen readers as an edit is named: by its accessible name, else by
// its buddy label, else by the title of the group box it sits in; only a combo box without any
// of these is named by the item it shows. (On Linux Qt names a combo box by its item alone.)
// Called once, right after the application object is made; calling it again does nothing.
void NameComboBoxesByLabel();

} // namespace platform
