#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "platform/ui/AttributedString.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "protocol/HttpBackDelegate.h"
#include "tools/ScreenFrame.h"

class ImageView;
class TableView;
class TableViewCell;
class TitleBar;

// The message centre: the server's messages for the agent as a timeline,
// each row a date plate at the left, a dot on a vertical line and the text in
// a bubble. Link messages (type 10) open their link through the router when
// tapped; notices do nothing. Opening the screen clears the application's
// badge and asks the server once for the first 20 messages.
class MessageCenterVC : public PushedScreen,
                        public TableViewDataSource,
                        public TableViewDelegate,
                        public HttpBackDelegate {
  Q_OBJECT

 public:
  static constexpr int kTableTag = 6003;
  static constexpr int kEmptyImageTag = 6002;
  // The parts of a row.
  static constexpr int kTextTag = 6000;
  static constexpr int kBubbleTag = 6001;
  static constexpr int kDateTag = 6004;
  static constexpr int kTimeTag = 6005;
  static constexpr int kLineTag = 4000;
  static constexpr int kDotTag = 4001;
  static constexpr int kPressedLineTag = 5000;
  static constexpr int kPressedDotTag = 5001;
  static constexpr const char *kCellIdentifier = "myCell";
  static constexpr int kLinkMessageType = 10;
  static constexpr const char *kMoreDetails = "点击查看详情>>";
  static constexpr const char *kNoMessages = "暂无消息记录！";

  // The heights of a row's parts for a text h points high. The row holds
  // all of them, so that no row reaches into the next.
  struct RowLayout {
    double rowHeight;
    double bubbleHeight;
    double lineHeight;
    bool operator==(const RowLayout &) const = default;
  };
  static RowLayout rowLayoutForTextHeight(double h);

  // "msg_time" read as date and time: the part before the first blank and
  // the part after the last one; a text without a blank is both.
  struct MessageTime {
    QString date;
    QString time;
    bool operator==(const MessageTime &) const = default;
  };
  static MessageTime messageTimeOf(const QVariant &msgTime);

  // A message whose "msg_type" reads as 10 ("10", "10.0").
  static bool isLinkMessage(const QVariantMap &message);
  // The row's text: the title and the body, and for a link message the
  // orange "点击查看详情>>" line.
  static AttributedString rowTextOf(const QVariantMap &message);
  // The height of the row's text, laid out as the row measures it.
  static double textHeightOf(const QVariantMap &message);

  explicit MessageCenterVC(QObject *parent = nullptr);

  const QVariantMap &messageRequestDict() const { return messageRequestDict_; }
  void setMessageRequestDict(const QVariantMap &dict) { messageRequestDict_ = dict; }
  // The records of the last successful reply, in its order.
  const QList<QVariantMap> &messages() const { return messages_; }
  void setMessages(const QList<QVariantMap> &messages) { messages_ = messages; }

  TitleBar *titleBar() const { return titleBar_; }
  // nullptr before the view loads.
  TableView *tableView() const;
  ImageView *emptyImage() const;

  void sendGetMessageDataRequest();
  void initTitleBar();
  void initMainContentView();
  void ShowProgressHUDwithMessage(const QString &text);

  bool respondsToBackAction() const override { return true; }

  void requestDidFinished(const QVariantMap &result) override;
  void requestFailed(const QVariantMap &result) override;

  int tableView_numberOfRowsInSection(TableView &tableView, int section) override;
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  void tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;
  double tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override;

 protected:
  void loadView() override;
  void viewDidLoad() override;
  void viewDidDisappear(bool animated) override;

 private:
  // The server's text of a result, or the fixed one when it sent none.
  void showResultMessage(const QVariantMap &result);
  // The table reaches down to the bottom of the view.
  void fitTableToView();

  QVariantMap messageRequestDict_;
  QList<QVariantMap> messages_;
  TitleBar *titleBar_ = nullptr;
};
