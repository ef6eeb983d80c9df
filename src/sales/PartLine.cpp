#include "sales/PartLine.h"

void declarePartLine()
{
}
