#include "insurance/InsuranceModule.h"

void InsuranceModule::declare()
{
}
