#pragma once

// Declares SYSTEEM (the shop's document counters and hourly rate), FACTLAY (the positions of the
// pre-printed invoice) and TEKST (the closing texts of invoices) in the table registry. Safe to call
// more than once.
void registerSettingsTables();
