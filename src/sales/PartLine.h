#pragma once

// The part line dialog: registers the line dialog.
void declarePartLine();
