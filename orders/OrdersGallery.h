#pragma once

// The order screens' views in the control gallery (`salesapp --gallery`),
// after the tools' views.
namespace OrdersGallery {

// Adds the order views' sections to the gallery; once, however often it is called.
void addSections();

}  // namespace OrdersGallery
