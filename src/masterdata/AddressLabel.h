#pragma once

#include <QString>

class QPushButton;

// "Adres label" of the master-data forms: the address (lines separated by carriage returns) on
// the label loaded, with the button off and the hourglass meanwhile; a failing print says
// "Adresgegeven versturen naar Dymo is mislukt !".
void printAddressLabelFrom(QPushButton &button, const QString &address);

// The start of a label's first line: the text and a blank, leading blanks removed.
QString labelLineStart(const QString &text);
