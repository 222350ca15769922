#pragma once

#include <QList>
#include <QString>

#include "platform/services/ShareServiceStandIn.h"
#include "platform/ui/View.h"

class Button;
class Label;

// The share service's sheet on the key window: a white panel at the bottom
// over a dimmed backdrop, titled "分享到", with a button per platform of the
// request in its order and a cancel button. A platform answers that platform
// with Success; the cancel button or the backdrop answers Cancel. The sheet
// goes before the answer and deletes itself later.
class ShareSheetView : public View {
  Q_OBJECT

 public:
  static constexpr double kTitleHeight = 44;
  static constexpr double kRowHeight = 50;
  static constexpr double kCancelGap = 8;

  ShareSheetView(const QList<int> &shareTypes, ShareServiceStandIn::SheetAnswer answer);
  ~ShareSheetView() override;

  Label *titleLabel() const { return titleLabel_; }
  View *panel() const { return panel_; }
  // In the request's order.
  QList<Button *> platformButtons() const { return platformButtons_; }
  Button *cancelButton() const { return cancelButton_; }

  void show();
  // Takes the sheet off the window and answers; only the first answer counts.
  void answer(int shareType, ShareResponseState state);

  // The sheet on screen, or nullptr.
  static ShareSheetView *visibleSheet();

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  Button *addRow(const QString &title, double top, int shareType, ShareResponseState state);

  ShareServiceStandIn::SheetAnswer answer_;
  View *panel_;
  Label *titleLabel_;
  QList<Button *> platformButtons_;
  Button *cancelButton_ = nullptr;
};

// Shows the share service stand-in's sheets to the user.
class ShareSheetPresenter {
 public:
  // The stand-in's open sheets appear on the application window from now on.
  static void install();
  // The platform as the sheet names it: "微信好友" for 22, "平台 N" for a number
  // the service does not know.
  static QString platformTitle(int shareType);
};
