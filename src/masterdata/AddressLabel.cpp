/*
 * Runs the label print from a form's button and builds the opening text of a label's first line.
 * The print result is kept until the hourglass is gone, and only then is a failure reported.
 */
#include "masterdata/AddressLabel.h"

#include "platform/print/LabelService.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"

#include <QPushButton>

void printAddressLabelFrom(QPushButton &button, const QString &address)
{
    // Off for the whole print and the message, so a second click cannot start another label
    // meanwhile.
    button.setEnabled(false);
    bool printed = false;
    {
        HourGlass hourGlass;
        printed = PrintAddressLabel(address);
    }
    if (!printed)
        Prompts::information(QStringLiteral("Adresgegeven versturen naar Dymo is mislukt !"));
    button.setEnabled(true);
}

QString labelLineStart(const QString &text)
{
    // The blank goes on before the stripping, so an empty or all-blank text ends up empty, while "
    // Jan" becomes "Jan ".
    QString start = text + QLatin1Char(' ');
    while (!start.isEmpty() && start.front().isSpace())
        start.remove(0, 1);
    return start;
}
