#include "shell/Backup.h"

#include "shell/MenuForms.h"
#include "shell/bupmkn.h"
#include "shell/bupopn.h"

void declareBackup()
{
    // The main window's button "RESERVEKOPIE MAKEN" opens the first item too.
    registerMenuForm<TBackupMakenForm>(QStringLiteral("Reservekopiemaken1"));
    registerMenuForm<TBackupOphalenForm>(QStringLiteral("Reservekopielezen1"));
}
