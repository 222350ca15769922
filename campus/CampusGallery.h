#pragma once

// The campus views in the control gallery (`salesapp --gallery`), after the
// reader views.
namespace CampusGallery {

// Adds the campus views' sections to the gallery; once, however often it is called.
void addSections();

}  // namespace CampusGallery
