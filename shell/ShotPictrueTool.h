#pragma once

#include <QString>
#include <functional>

// Screenshots of the whole window for the web pages' save button.
class ShotPictrueTool {
 public:
  // Takes the window as it shows now, saves it to the photo album and, as
  // PNG, under the file name in the Documents folder ("订单图片.png" when the
  // name is empty), flashes the window black and fading, and calls `done` at
  // once. Returns the file name used.
  static QString shot_finishBlock(const QString &fileName, const std::function<void()> &done);

  static constexpr const char *kDefaultFileName = "订单图片.png";
  static constexpr const char *kFlashName = "screenshotFlash";
};
