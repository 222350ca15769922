#pragma once

// The filter sheet, the pull-down refresh header on a list and both forms of
// the page dots in the control gallery.
namespace RefreshAndPagesGallery {

// Adds the sections; once, however often it is called.
void addSections();

}  // namespace RefreshAndPagesGallery
