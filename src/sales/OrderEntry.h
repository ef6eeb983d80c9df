#pragma once

// The sales order form: menu items and the buttons of the main window.
void declareOrderEntry();
