/*
 * Runs FormShow under Guard on shows the program triggers, before QDialog's own show handling.
 */
#include "platform/form_dialog.h"

#include "platform/error_guard.h"

#include <QShowEvent>

namespace platform {

void TFormDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        Guard([this] { FormShow(); });
    QDialog::showEvent(event);
}

} // namespace platform
