#pragma once

class Database;

// The workshop's hourly rate as a whole number, as an order or repair header stores it when it takes
// its number: SYSTEEM's Uurtarief rounded, a half to the even number (44,50 gives 44, 45,50 gives 46);
// 0 when there is no SYSTEEM record.
double wholeHourlyRate(Database &db);
