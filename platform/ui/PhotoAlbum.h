#pragma once

#include <QImage>
#include <QString>

// The phone's photo album. Here the album is the "PhotoAlbum" folder of the
// application's data folder: each saved picture becomes a PNG file of its
// own there, named by the moment it was saved.
class PhotoAlbum {
 public:
  // Saves the picture; returns the file it went to, or "" when it could not
  // be written (a null picture, a folder that cannot be made).
  static QString saveImage(const QImage &picture);
  static QString folder();
};
