#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include "campus/SearchFitterViewDelegate.h"
#include "platform/WeakRef.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

class Button;

// The campus work-order query's filter form: order number, ID number, phone
// number and broadband device number, one field a row, with "重置" and
// "搜索" below. Both buttons act on touch-down. "搜索" checks the fields
// first and tells the agent what is wrong; the form talks to no server.
class SearchFitterView : public View, public TextFieldDelegate {
  Q_OBJECT

 public:
  static constexpr double kFieldHeight = 33;
  static constexpr double kCaptionWidth = 80;
  static constexpr double kButtonsY = 138;
  static constexpr double kButtonHeight = 33;
  static constexpr int kIdNumberLength = 18;
  static constexpr int kPhoneNumberLength = 11;
  // Where the fields' rows start, top to bottom.
  static constexpr double kRowTops[4] = {2, 34, 67, 100};

  static QColor lineColor() { return QColor(170, 170, 170); }
  static QColor orange() { return QColor(255, 128, 0); }

  explicit SearchFitterView(const QRectF &frame, QWidget *parent = nullptr);

  SearchFitterViewDelegate *delegate() const { return delegate_.get(); }
  void setDelegate(SearchFitterViewDelegate *delegate) { delegate_ = delegate; }

  TextField *orderCodeTF() const { return orderCodeTF_; }
  TextField *cardNoTF() const { return cardNoTF_; }
  TextField *phoneNumTF() const { return phoneNumTF_; }
  TextField *deviceCodeTF() const { return deviceCodeTF_; }
  Button *resetBtn() const { return resetBtn_; }
  Button *seachBtn() const { return seachBtn_; }

  // "搜索": the checks, then the delegate's searchBtnAction.
  void seachAction();
  // "重置": empties the four fields, then the delegate's resetBtnAction.
  void resetAction();
  // Whether the fields may be sent; on a refusal the alert "提示" says why.
  bool checkData();
  // Characters as the agent sees them (an emoji is one), not UTF-16 units.
  static qsizetype characterCount(const QString &text);
  // The field's text as the form checks and sends it: empty, never null.
  static QString fittedText(const TextField *field);
  // The check's refusal for these texts, empty when they may be sent.
  static QString refusalFor(const QString &orderCode, const QString &cardNo, const QString &phoneNum,
                            const QString &deviceCode);

  // The return key of any field closes the keyboard.
  bool textFieldShouldReturn(TextField &field) override;

 private:
  TextField *addField(int row, const QString &caption, const QString &placeholder,
                      TextField::KeyboardType keyboard);
  Button *addButton(double x, const QString &title);

  WeakRef<SearchFitterViewDelegate> delegate_;
  TextField *orderCodeTF_ = nullptr;
  TextField *cardNoTF_ = nullptr;
  TextField *phoneNumTF_ = nullptr;
  TextField *deviceCodeTF_ = nullptr;
  Button *resetBtn_ = nullptr;
  Button *seachBtn_ = nullptr;
};
