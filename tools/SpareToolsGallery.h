#pragma once

// The spare toolbox's views in the control gallery: the list-or-date picker,
// the fading hints, the alert shortcuts, a counting timer, progress circles
// and the typed text fields.
namespace SpareToolsGallery {

// Adds the sections; once, however often it is called.
void addSections();

}  // namespace SpareToolsGallery
