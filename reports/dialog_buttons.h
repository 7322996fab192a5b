#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace ventolux {

// The "OK" (default, accepts) and "Abbrechen" (rejects) buttons of a dialog, right-aligned in
// one row, with the given object names.
QHBoxLayout* OkCancelRow(QDialog* dialog, const char* okName, QPushButton*& ok, const char* cancelName,
                         QPushButton*& cancel);

} // namespace ventolux
