#pragma once

// A customer's history, the customer list and the customer merge: menu items. The history opens
// from the customer form; the copies it opens register in DocumentCopies.
void declareCustomerHistory();
