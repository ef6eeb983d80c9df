#pragma once

// A customer's two-wheelers and their service turns: tables and forms.
void declareCustomerBikes();
