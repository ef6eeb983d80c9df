#pragma once

// Declares the tables whose records the shell keeps (company, access rights, staff, system data,
// invoice layout and texts) in the table registry. Safe to call more than once.
void registerShellTables();

// Puts the shell's forms behind their main-menu items and installs the log-in of the main window.
void registerShellForms();
