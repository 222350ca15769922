#pragma once

#include <QString>

// The picture views in the control gallery: the page-flip view of each
// kind, the photo strips, remote pictures from the stand-in server, and the
// picture pager and the zoomable picture.
namespace PictureViewsGallery {

// Adds the sections; once, however often it is called.
void addSections();
// The sales server's base address from the configuration ("…/"), where the
// stand-in keeps its pictures under img/.
QString serverBase();

}  // namespace PictureViewsGallery
