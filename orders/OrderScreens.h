#pragma once

// Installs the order choosers where the product detail page opens them,
// and registers the delivery-area chooser, the order form and the screens
// nothing opens by name.
void registerOrderScreens();
