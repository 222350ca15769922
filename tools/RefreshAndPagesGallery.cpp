/*
 * Registers three control-gallery sections, each a builder that adds its demo to the given box and
 * answers the height it took. The filter panel opens a filter sheet filled with sample rows for
 * the tapped list type and shows the reported choice; the refresh list feeds the pull-down header
 * its scroll events and fakes a load that ends after a fixed delay; the page-dot section shows
 * both dot styles.
 */
#include "tools/RefreshAndPagesGallery.h"

#include <QPointer>

#include "platform/Dispatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"
#include "tools/ComponentsFactory.h"
#include "tools/CustomPageControl.h"
#include "tools/FilterView.h"
#include "tools/MyOvrRefreshTableHeaderView.h"
#include "tools/ToolsGallery.h"

namespace {

// Milliseconds the fake refresh stays loading.
constexpr int kRefreshGalleryLoadMs = 1500;

// Each text becomes one row holding a single key, so a row's only value is its text.
QVariantList refreshGalleryRows(const char *key, const QStringList &texts) {
  QVariantList rows;
  for (const QString &text : texts) rows.append(QVariantMap{{QString::fromLatin1(key), text}});
  return rows;
}

// A button per list type; each opens its filter sheet over the gallery and
// the line under them names the last choice.
class FilterGalleryPanel : public View, public FilterViewDelegate {
 public:
  explicit FilterGalleryPanel(const QRectF &frame) : View(frame) {
    struct Kind {
      const char *title;
      int type;
    };
    const Kind kinds[] = {{"地区", 0}, {"号码类型", 1}, {"地区 60", 2}, {"套餐", 3}};
    // Four equal buttons with 15-point gaps and margins: a panel 375 wide gives 75-point buttons
    // at x 15, 105, 195 and 285.
    const double width = (frame.width() - 15 * 5) / 4;
    int i = 0;
    for (const Kind &kind : kinds) {
      Button *button =
          ToolsGallery::addButton(*this, QString::fromUtf8(kind.title), QRectF(15 + i * (width + 15), 10, width, 36));
      // Copied so each button's handler keeps its own type.
      const int type = kind.type;
      button->addTarget(
          Button::Event::TouchUpInside, [this, type] { open(type); }, this);
      ++i;
    }
    choice_ = new Label(QRectF(15, 54, frame.width() - 30, 20), this);
    choice_->setFont(Font::systemFont(13));
    choice_->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#666666")));
    choice_->setText(QStringLiteral("点一个按钮，从下方选一行"));
  }

  void didSelectedRowAtIndex_withData_andType(qint64 index, const QVariantMap &data, int type) override {
    QString text;
    // Keeps the last value in the map's key order; with the one-key rows made here that is the
    // row's text.
    for (auto value = data.begin(); value != data.end(); ++value) text = value.value().toString();
    choice_->setText(QStringLiteral("类型 %1 第 %2 行：%3").arg(type).arg(index).arg(text));
  }

 private:
  void open(int type) {
    QVariantList rows;
    switch (type) {
      case 0:
      // Types 0 and 2 share the same area rows.
      case 2:
        rows = refreshGalleryRows("areaName", {QStringLiteral("广州市"), QStringLiteral("深圳市"),
                                                QStringLiteral("佛山市"), QStringLiteral("东莞市")});
        break;
      case 1:
        rows = refreshGalleryRows("typeName",
                                  {QStringLiteral("普通号码"), QStringLiteral("靓号"), QStringLiteral("情侣号")});
        break;
      default:
        rows = refreshGalleryRows("packDesc", {QStringLiteral("50M 光宽带 包年 600 元，送路由器"),
                                                QStringLiteral("100M 光宽带 包年 900 元，送路由器与上门安装")});
        break;
    }
    // A fresh sheet per tap, told to report to this panel.
    auto *sheet = new FilterView(rows, type);
    sheet->setDelegate(this);
    sheet->showInView(nullptr);
  }

  Label *choice_;
};

// A list with the pull-down refresh header above its rows; a pull long
// enough refreshes for a moment and closes again.
class RefreshGalleryList : public View,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public MyOvrRefreshTableHeaderDelegate {
 public:
  explicit RefreshGalleryList(const QRectF &frame) : View(frame) {
    table_ = new TableView(QRectF(0, 0, frame.width(), frame.height()), TableViewStyle::Plain, this);
    table_->setDataSource(this);
    table_->setDelegate(this);
    // Placed 60 points above the first row, inside the table, so it scrolls with the content.
    header_ = new MyOvrRefreshTableHeaderView(QRectF(0, -60, frame.width(), 60));
    header_->setDelegate(this);
    table_->addSubview(header_);
    // Shown pulled open, so the header is there to see at once.
    table_->setContentInset(EdgeInsets{60, 0, 0, 0});
    table_->setContentOffset(QPointF(0, -60));
  }

  MyOvrRefreshTableHeaderView *header() const { return header_; }

  int tableView_numberOfRowsInSection(TableView &, int) override { return 6; }
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override {
    TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(QStringLiteral("row"));
    if (cell == nullptr) cell = new TableViewCell(TableViewCellStyle::Default, QStringLiteral("row"));
    cell->textLabel()->setText(QStringLiteral("第 %1 行").arg(indexPath.row() + 1));
    return cell;
  }
  // The header follows the drag through these three scroll callbacks; it cannot track the pull
  // without them.
  void scrollViewWillBeginDragging(ScrollView &scrollView) override {
    header_->MyOvrRefreshScrollViewWillBeginScroll(scrollView);
  }
  void scrollViewDidScroll(ScrollView &scrollView) override { header_->MyOvrRefreshScrollViewDidScroll(scrollView); }
  void scrollViewDidEndDragging_willDecelerate(ScrollView &scrollView, bool) override {
    header_->MyOvrRefreshScrollViewDidEndDragging(scrollView);
  }

  void MyOvrRefreshTableHeaderDidTriggerRefresh(MyOvrRefreshTableHeaderView &) override {
    // The header asks for this flag through MyOvrRefreshTableHeaderDataSourceIsLoading while the
    // delay runs.
    loading_ = true;
    Dispatch::after(kRefreshGalleryLoadMs, this, [this] {
      loading_ = false;
      // Ends the fake load so the header closes again.
      header_->MyOvrRefreshScrollViewDataSourceDidFinishedLoading(*table_);
    });
  }
  std::optional<bool> MyOvrRefreshTableHeaderDataSourceIsLoading(MyOvrRefreshTableHeaderView &) override {
    return loading_;
  }
  std::optional<QDateTime> MyOvrRefreshTableHeaderDataSourceLastUpdated(MyOvrRefreshTableHeaderView &) override {
    // Answers the current time each time it is asked.
    return QDateTime::currentDateTime();
  }

 private:
  TableView *table_;
  MyOvrRefreshTableHeaderView *header_;
  bool loading_ = false;
};

double refreshGalleryFilters(View &box) {
  box.addSubview(new FilterGalleryPanel(QRectF(0, 0, box.bounds().width(), 80)));
  // The answered height must match the panel's frame height.
  return 80;
}

double refreshGalleryHeader(View &box) {
  box.addSubview(new RefreshGalleryList(QRectF(0, 0, box.bounds().width(), 220)));
  return 220;
}

// The dots on a dark band, and the numbered bar on page 23 of 25: the last,
// short group with the button back to the group before.
double refreshGalleryPageDots(View &box) {
  const double width = box.bounds().width();
  auto *band = new View(QRectF(15, 10, width - 30, 30));
  band->setBackgroundColor(QColor(0x33, 0x33, 0x33));
  band->setCornerRadius(4);
  box.addSubview(band);
  // Five dots with index 2 current, in white with an orange current dot.
  band->addSubview(new CustomPageControl(QRectF(0, 0, width - 30, 30), 5, 2, Qt::white, QColor(255, 128, 0)));
  // Twenty-five pages with index 22 current, drawn with the two round images.
  box.addSubview(new CustomPageControl(QRectF(0, 50, width, 41), 25, 22, QStringLiteral("icon_settingNews_round"),
                                       QStringLiteral("icon_settingNews_round_p")));
  return 100;
}

}  // namespace

void RefreshAndPagesGallery::addSections() {
  // The static initialiser runs the lambda once, so repeated calls add no duplicate sections.
  static const bool added = [] {
    ControlGallery::addSection({QStringLiteral("FilterView"), refreshGalleryFilters});
    ControlGallery::addSection({QStringLiteral("MyOvrRefreshTableHeaderView"), refreshGalleryHeader});
    ControlGallery::addSection({QStringLiteral("CustomPageControl"), refreshGalleryPageDots});
    return true;
  }();
  (void)added;
}
