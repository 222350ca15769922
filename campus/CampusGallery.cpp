#include "campus/CampusGallery.h"

#include "campus/VixSchoolViewController.h"
#include "platform/ui/ControlGallery.h"

namespace {

// The campus order's earlier package-only form, which the screen keeps hidden.
double campusGalleryOldPackageView(View &box) {
  View *old = VixSchoolViewController::oldPackageView(box.bounds().width());
  box.addSubview(old);
  return old->frame().height();
}

}  // namespace

void CampusGallery::addSections() {
  static const bool added = [] {
    ControlGallery::addSection(
        {QStringLiteral("VixSchoolViewController old view"), campusGalleryOldPackageView});
    return true;
  }();
  (void)added;
}
