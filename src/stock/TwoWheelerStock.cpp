#include "stock/TwoWheelerStock.h"

void declareTwoWheelerStock() {}

void fillTwoWheelerDemo(Database &) {}
