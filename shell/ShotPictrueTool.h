#pragma once

#include <QString>
#include <functional>

class ViewController;

// Screenshots of the whole window for the web pages' save button.
class ShotPictrueTool {
 public:
  // Takes the window as it shows now, saves it to the photo album and, as
  // PNG, under the file name in the Documents folder ("订单图片.png" when the
  // name is empty), flashes the window black and fading, and calls `done` at
  // once. Returns the file name used.
  static QString shot_finishBlock(const QString &fileName, const std::function<void()> &done);
  // Presents, animated from the screen, a picker of the album's pictures
  // with editing allowed; the screen hears of the choice when it is an
  // image picker delegate.
  static void gotoPotoLibrary(ViewController &controller);

  static constexpr const char *kDefaultFileName = "订单图片.png";
  static constexpr const char *kFlashName = "screenshotFlash";
};
