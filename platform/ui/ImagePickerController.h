#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/WeakRef.h"
#include "platform/ui/ImagePickerControllerDelegate.h"
#include "platform/ui/ViewController.h"

class Button;
class Label;
class ScrollView;

// The system's picture chooser, presented modally: the pictures of the photo
// album (PhotoAlbum) in every format Qt reads, by name (the album's own
// oldest first), four to a row under a bar with "照片" and "取消". A tap on a
// picture chooses it; "取消" chooses nothing. There is no camera here.
// Pictures are read upright, as a camera's orientation tag says, each
// thumbnail at the size it shows.
class ImagePickerController : public ViewController {
  Q_OBJECT

 public:
  enum class SourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

  static constexpr const char *kMediaTypeImage = "public.image";
  // The keys of the info a chosen picture comes with.
  static constexpr const char *kInfoMediaType = "UIImagePickerControllerMediaType";
  static constexpr const char *kInfoOriginalImage = "UIImagePickerControllerOriginalImage";
  static constexpr const char *kInfoEditedImage = "UIImagePickerControllerEditedImage";

  static constexpr double kBarHeight = 44;
  static constexpr double kGap = 2;
  static constexpr int kColumns = 4;

  explicit ImagePickerController(QObject *parent = nullptr);

  // The album's sources are there; the camera is not.
  static bool isSourceTypeAvailable(SourceType type);
  // The album holds pictures only; an unavailable source offers nothing.
  static QStringList availableMediaTypesForSourceType(SourceType type);

  // PhotoLibrary unless set. A source that is not available shows nothing.
  SourceType sourceType() const { return sourceType_; }
  void setSourceType(SourceType type) { sourceType_ = type; }
  // The kinds offered; pictures show only while kMediaTypeImage is among
  // them. Pictures alone unless set.
  QStringList mediaTypes() const { return mediaTypes_; }
  void setMediaTypes(const QStringList &types) { mediaTypes_ = types; }
  // With editing the info also carries the edited picture: the largest
  // square in the middle of the chosen one, where the editing step starts.
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool allows) { allowsEditing_ = allows; }

  ImagePickerControllerDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(ImagePickerControllerDelegate *delegate) { delegate_ = delegate; }

  // Once the view has loaded: the picture files offered, in order, and their
  // buttons; the bar's title and cancel button.
  QStringList pictureFiles() const { return pictureFiles_; }
  QList<Button *> pictureButtons() const { return pictureButtons_; }
  Label *titleLabel() const { return titleLabel_; }
  Button *cancelButton() const { return cancelButton_; }

  // What the taps do: tell the delegate (or dismiss) with the picture of
  // that index, or with nothing chosen. An index out of range does nothing.
  // The picture is whole, at full size unless it is over Qt's reading limit
  // (QImageReader::allocationLimit()), then scaled down within it; a file
  // that cannot be read is handed over as a null picture.
  void pickPictureAtIndex(int index);
  void cancel();

 protected:
  void loadView() override;

 private:
  QStringList offeredFiles() const;

  SourceType sourceType_ = SourceType::PhotoLibrary;
  QStringList mediaTypes_{QString::fromLatin1(kMediaTypeImage)};
  bool allowsEditing_ = false;
  WeakRef<ImagePickerControllerDelegate> delegate_;
  QStringList pictureFiles_;
  QList<Button *> pictureButtons_;
  Label *titleLabel_ = nullptr;
  Button *cancelButton_ = nullptr;
};
