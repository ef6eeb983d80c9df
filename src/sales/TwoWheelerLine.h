#pragma once

// The two-wheeler line dialog and the sale price calculator: registers the line dialog.
void declareTwoWheelerLine();
