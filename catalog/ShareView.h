#pragma once

#include "platform/services/ShareService.h"

class Button;
class ViewController;
class View;

// The catalogue's share sheet: a black sheet of eight share targets at the
// bottom of the key window over a clear backdrop, titled "分享到", that grows
// in from a point and shrinks away again. Each target shares a fixed test
// post straight to its platform; "取消" only closes. The sheet's views are
// found on the key window by their tags.
class ShareView {
 public:
  static constexpr int kBackdropTag = 440;
  static constexpr int kSheetTag = 441;
  static constexpr int kFirstTargetTag = 331;
  static constexpr int kTargetCount = 8;
  static constexpr int kCancelTag = 339;
  static constexpr double kAnimationSeconds = 0.35;

  // Keeps the content and shows the sheet.
  static void shareWithContent(const ShareContent &content);
  // The action of the sheet's nine buttons: closes the sheet, then shares to
  // the button's platform unless it is "取消".
  static void shareBtnClick(Button *button);

  // The share type of a target's tag; 0 for any other tag.
  static int shareTypeForTag(int tag);
  // What every target posts: fixed test texts, the configured title and link.
  static ShareContent testContent();
};

// The catalogue's product share through the share service's menu. Its fixed
// address is no product link, so it never gets as far as the menu.
class SharvoManerager {
 public:
  // The address it would share.
  static QString fixedAddress();
  // Shares the fixed address the detail page's way, the menu anchored at the
  // page's view: as it holds no product-link marker, nothing happens.
  static void share(ViewController *page);
};
