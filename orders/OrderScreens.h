#pragma once

// Installs the order choosers where the product detail page opens them.
void registerOrderScreens();
