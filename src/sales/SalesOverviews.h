#pragma once

// The trade-in and delivery overviews: menu items.
void declareSalesOverviews();
