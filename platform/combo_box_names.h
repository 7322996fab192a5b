#pragma once

namespace platform {

// Names every combo box for screen readers as the desktop's lists are named: a list by the
// item it shows (by its label while it shows none), a box one can type into by its label
// (its accessible name, else its buddy label, else the title of the group box it sits in); the
// label itself goes through the label relation. A list given an accessible name tells it as its
// description. Called once, right after the application object is made; calling it again does
// nothing.
void NameComboBoxesByLabel();

} // namespace platform
