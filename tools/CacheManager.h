#pragma once

#include <QString>
#include <QtGlobal>

class Button;

// Measures and empties the application's caches folder. Links are never
// followed: a link counts, and goes, as itself.
class CacheManager {
 public:
  // Bytes of the file or link at the path; 0 for a folder or nothing there.
  static qint64 fileSizeAtPath(const QString &path);
  // Megabytes (bytes / 1,048,576) of every file and link below the folder, at
  // every level; 0 for a missing or empty folder.
  static float folderSizeAtPath(const QString &path);
  // Titles the button "清理完毕", logs the size of the caches folder, then
  // empties it.
  static void action(Button *button);
  // Removes everything inside the caches folder, which stays; nothing outside
  // it is touched. The image cache folder is made again, and the pictures
  // decoded from it are forgotten.
  static void clearCachesFolder();
};
