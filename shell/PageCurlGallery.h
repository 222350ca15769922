#pragma once

// The page-turning navigation in the control gallery (`salesapp --gallery`):
// buttons that open two sample screens turned over by each of its two ways.
namespace PageCurlGallery {

// Adds the section to the gallery; once, however often it is called.
void addSections();

}  // namespace PageCurlGallery
