#include "stock/Stocktaking.h"

void declareStocktaking()
{
}
