#pragma once

#include <QObject>

class DateEdit;

// The planned ready date of the repair form and the two dates of the workshop document dialog:
// entering the field selects its text; leaving it with no date, or one that cannot be read, says
// "Datum niet juist" and keeps the focus there. A date without year gets the current one.
namespace RepairDateRule
{
inline const char *const Message = "Datum niet juist";
void watch(DateEdit *edit);
} // namespace RepairDateRule
