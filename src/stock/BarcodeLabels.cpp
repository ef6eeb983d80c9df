#include "stock/BarcodeLabels.h"

void declareBarcodeLabels()
{
}
