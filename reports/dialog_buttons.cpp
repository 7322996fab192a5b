/*
 * Builds the shared OK/Abbrechen row: both buttons become children of the dialog and are wired to
 * accept and reject, while the returned layout has no parent, so the caller must add it to the
 * dialog's own layout.
 */
#include "reports/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace ventolux {

QHBoxLayout* OkCancelRow(QDialog* dialog, const char* okName, QPushButton*& ok, const char* cancelName,
                         QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QString::fromLatin1(okName));
    // Makes Enter in the dialog press OK.
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Abbrechen"), dialog);
    cancel->setObjectName(QString::fromLatin1(cancelName));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace ventolux
