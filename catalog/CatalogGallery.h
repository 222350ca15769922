#pragma once

// The catalogue's share sheet in the control gallery (`salesapp --gallery`),
// after the order views.
namespace CatalogGallery {

// Adds the catalogue's sections to the gallery; once, however often it is called.
void addSections();

}  // namespace CatalogGallery
