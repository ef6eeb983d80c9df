#include "sales/TwoWheelerLine.h"

void declareTwoWheelerLine()
{
}
