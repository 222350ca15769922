#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "platform/ui/PickerWheelDataSource.h"
#include "platform/ui/PickerWheelDelegate.h"
#include "platform/ui/View.h"

class Button;
class Label;
class PickerWheel;

// One row of a choice list: the code a screen matches the choice back to,
// the text shown, and one more string carried along.
class DataDictionary_back_cart_item {
 public:
  // All three strings absent, to be filled through the setters.
  DataDictionary_back_cart_item() = default;
  // From "ITEM_CODE", "ITEM_NAME" and "ITEM_URL"; a missing key leaves its
  // string absent (null).
  static DataDictionary_back_cart_item initWithDataItem(const QVariantMap &item);
  // A row for each name, its position as the code.
  static QList<DataDictionary_back_cart_item> rowsNumbered(const QStringList &names);

  QString ITEM_CODE() const { return code_; }
  void setITEM_CODE(const QString &code) { code_ = code; }
  QString ITEM_NAME() const { return name_; }
  void setITEM_NAME(const QString &name) { name_ = name; }
  QString ITEM_URL() const { return url_; }
  void setITEM_URL(const QString &url) { url_ = url; }

 private:
  QString code_;
  QString name_;
  QString url_;
};

// The one-column choice sheet: a dimmed backdrop over the whole screen, a
// toolbar ("取消", title, "确定") and a wheel at the bottom. Built by the
// constructor, put on the application window by show(); after either outcome
// it hides itself and, once hidden, leaves the window and deletes itself, so
// a screen keeps at most a QPointer to it. Indices count the rows of
// pickerViewDatasource(), the leading row included.
class QVRCommonPickerView : public View, public PickerWheelDataSource, public PickerWheelDelegate {
  Q_OBJECT

 public:
  static constexpr double kToolbarWidth = 320;
  static constexpr double kToolbarHeight = 43;
  static constexpr double kToolbarBottomOffset = 255;
  static constexpr double kWheelBottomOffset = 215;
  static constexpr double kWheelHeight = 220;
  static constexpr double kBarItemWidth = 60;
  static constexpr double kTitleWidth = 100;
  static constexpr double kAnimationSeconds = 0.35;

  // `includeAll` puts a row named `firstRow` with an empty code before
  // `rows`. `selectedIndexPath` turns the wheel to that row when it exists.
  // Either block may be empty.
  QVRCommonPickerView(const QString &title, bool includeAll, const QList<DataDictionary_back_cart_item> &rows,
                      qint64 selectedIndexPath, const QString &firstRow, std::function<void()> cancel,
                      std::function<void(qint64)> makeSure);
  ~QVRCommonPickerView() override;

  // On top of the application window, unfolding from the middle.
  void show();

  // The toolbar's items and the backdrop.
  void makeSureButtonClicked();
  void cancelButtonClicked();
  void touchForDismissSelf();
  void disMiss();

  void animatedIn();
  void animatedOut();

  const QList<DataDictionary_back_cart_item> &pickerViewDatasource() const { return rows_; }
  // The row the wheel last settled on by the user; at confirm, the row
  // confirmed. 0 at creation.
  qint64 selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(qint64 index) { selectedIndex_ = index; }

  PickerWheel *mainPickerView() const { return mainPickerView_; }
  View *mainToobar() const { return mainToobar_; }
  Button *mainControl() const { return mainControl_; }
  Button *btnItemDismiss() const { return btnItemDismiss_; }
  Button *btnItemMakeSure() const { return btnItemMakeSure_; }
  Label *titleLabel() const { return titleLabel_; }

  // "#rrggbb" as a colour; invalid for no text.
  QColor createColorByHex(const QString &hex) const;

  // PickerWheelDataSource
  int numberOfComponentsInPickerView(PickerWheel &picker) override;
  int pickerView_numberOfRowsInComponent(PickerWheel &picker, int component) override;
  // PickerWheelDelegate
  View *pickerView_viewForRow_forComponent_reusingView(PickerWheel &picker, int row, int component,
                                                       View *view) override;
  QString pickerView_titleForRow_forComponent(PickerWheel &picker, int row, int component) override;
  void pickerView_didSelectRow_inComponent(PickerWheel &picker, int row, int component) override;

 private:
  void buildToolbar(const QString &title);

  QList<DataDictionary_back_cart_item> rows_;
  qint64 selectedIndex_ = 0;
  std::function<void()> cancelButtonBlock_;
  std::function<void(qint64)> makeSureButtonBlock_;
  // Set by the first outcome: one sheet serves one choice.
  bool answered_ = false;

  Button *mainControl_ = nullptr;
  View *mainToobar_ = nullptr;
  Button *btnItemDismiss_ = nullptr;
  Button *btnItemMakeSure_ = nullptr;
  Label *titleLabel_ = nullptr;
  PickerWheel *mainPickerView_ = nullptr;
};
