#pragma once

// Installs the order choosers where the product detail page opens them,
// and registers the delivery-area chooser and the order form by name.
void registerOrderScreens();
