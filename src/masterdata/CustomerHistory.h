#pragma once

// A customer's history, the customer list and the customer merge: menu items.
void declareCustomerHistory();
