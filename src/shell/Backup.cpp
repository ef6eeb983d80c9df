#include "shell/Backup.h"

void declareBackup()
{
}
