#pragma once

// Declares the staff file PERSONL in the table registry. Safe to call more than once.
void registerStaffTables();

// The menu item whose right lets a user maintain the staff and their access rights.
inline constexpr const char *StaffRightComponent = "Personeelgegevens1";
