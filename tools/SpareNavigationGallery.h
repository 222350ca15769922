#pragma once

// The spare navigation, list and text views in the control gallery
// (`salesapp --gallery`): the tab-strip controller, segments, the drawn bar,
// the pull-refresh tables and the markup text.
namespace SpareNavigationGallery {

// Adds their sections to the gallery; once, however often it is called.
void addSections();

}  // namespace SpareNavigationGallery
