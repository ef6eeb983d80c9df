#pragma once

// Backup and restore of the shop's data: menu items.
void declareBackup();
