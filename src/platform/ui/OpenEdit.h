#pragma once

class QObject;
class RecordSource;

// Drops a change of the source still open without any object of the form hearing it: each
// destructor of the edit bases calls it first, as the derived parts of the form (and their slots)
// may be gone.
void endOpenEdit(QObject *form, RecordSource *source);
