#pragma once

// The reader's views in the control gallery (`salesapp --gallery`), after the
// order views.
namespace ReaderGallery {

// Adds the reader views' sections to the gallery; once, however often it is called.
void addSections();

}  // namespace ReaderGallery
