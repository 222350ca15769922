#include "tools/SpareNavigationGallery.h"

#include <QObject>

#include "platform/Dispatch.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlGallery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "tools/CustomLabel.h"
#include "tools/MarkupParser.h"
#include "tools/PullRefreshTableView.h"
#include "tools/PullRefreshView.h"
#include "tools/RFSegmentView.h"
#include "tools/TqNavTabBarController.h"
#include "tools/UICustomNavigationBar.h"
#include "tools/UIKeywordView.h"

namespace {

// The tab strip over three pages, each page naming itself; its arrow drops
// the menu into the room below.
double spareGalleryTabStrip(View &box) {
  const QStringList titles = {QStringLiteral("推荐"), QStringLiteral("手机"), QStringLiteral("宽带")};
  auto *controller = new TqNavTabBarController(titles);
  controller->setShowArrowButton(true);
  controller->setScrollAnimation(true);
  View *view = controller->view();  // the controller goes with its view
  const double width = box.bounds().width();
  const double height = 200;
  view->setFrame(QRectF(0, 0, width, height));
  view->setBackgroundColor(QColor(0xF2, 0xF2, 0xF2));
  for (int i = 0; i < titles.size(); ++i) {
    auto *page = new Label(QRectF(i * width, 0, width, TqNavTabBarController::kStripHeight));
    page->setText(QStringLiteral("第 %1 页：%2").arg(i + 1).arg(titles[i]));
    page->setTextAlignment(Qt::AlignHCenter);
    page->setFont(Font::systemFont(15));
    page->setBackgroundColor(i % 2 == 0 ? QColor(0xFF, 0xF1, 0xE8) : QColor(0xE8, 0xF1, 0xFF));
    controller->mainView()->addSubview(page);
  }
  box.addSubview(view);
  return height;
}

// Two segments, and four in orange with the third one chosen.
double spareGallerySegments(View &box) {
  const double width = box.bounds().width();
  new RFSegmentView(QRectF(0, 5, width, 44), {QStringLiteral("全部"), QStringLiteral("待支付")}, &box);
  auto *four = new RFSegmentView(
      QRectF(0, 54, width, 44),
      {QStringLiteral("全部"), QStringLiteral("待支付"), QStringLiteral("已支付"), QStringLiteral("已取消")},
      &box);
  four->setTintColor(QColor(0xF9, 0x6C, 0x00));
  four->ItemStateChanged_index_isSelected(*four->itemsArray()[2], 2, true);
  return 103;
}

Button *spareGalleryBarButton(const QString &image) {
  auto *button = new Button();
  button->setImage(Image::named(image));
  return button;
}

// The drawn bar at its full 1024-point width, to scroll through: two
// buttons at the left, the large title, three at the right.
double spareGalleryDrawnBar(View &box) {
  const double height = 44;
  auto *scroller = new ScrollView(QRectF(0, 0, box.bounds().width(), height));
  scroller->setContentSize(QSizeF(UICustomNavigationBar::kLayoutWidth, height));
  auto *bar = new UICustomNavigationBar(QRectF(0, 0, UICustomNavigationBar::kLayoutWidth, height));
  // The picture's rounded ends blend into a background of its own colour.
  bar->setBackgroundColor(QColor(0xFF, 0x66, 0x00));
  bar->setBackgroundImage(QStringLiteral("bnt_content_primary_n"));
  bar->setTitle(QStringLiteral("自定义导航栏"));
  bar->setTitleColor(Qt::white);
  bar->setLeftButtons({spareGalleryBarButton(QStringLiteral("btn_navbar_return_n")),
                       spareGalleryBarButton(QStringLiteral("btn_navbar_home_n"))});
  bar->setRightButtons({spareGalleryBarButton(QStringLiteral("btn_navbar_search_n")),
                        spareGalleryBarButton(QStringLiteral("icon_navbar_set")),
                        spareGalleryBarButton(QStringLiteral("btn_navbar_n"))});
  scroller->addSubview(bar);
  box.addSubview(scroller);
  return height;
}

// Rows for a gallery table that ends each refresh a second after it began
// and, at the foot, shows its load-more footer for a second.
class SpareGalleryRows : public QObject,
                         public TableViewDataSource,
                         public PullRefreshViewDelegate,
                         public PullRefreshTableViewDelegate {
 public:
  SpareGalleryRows(PullRefreshHeaderTable *table, const QString &label)
      : QObject(table), table_(table), label_(label) {}

  int tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) override { return 12; }
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) override {
    TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(QStringLiteral("row"));
    if (cell == nullptr) cell = new TableViewCell(TableViewCellStyle::Default, QStringLiteral("row"));
    cell->textLabel()->setText(
        QStringLiteral("%1 %2（第 %3 次刷新）").arg(label_).arg(indexPath.row() + 1).arg(refreshes_));
    cell->textLabel()->setFont(Font::systemFont(14));
    return cell;
  }

  void pullRefreshTableView(PullRefreshView & /*table*/) override { refresh(); }
  void pullRefreshTableViewRefreshData() override { refresh(); }
  void pullLoadMoreTableView(PullRefreshView &table) override {
    table.startLoadMore();
    QPointer<PullRefreshView> guarded(&table);
    Dispatch::after(1000, this, [guarded] {
      if (guarded) guarded->stopLoadMore();
    });
  }

 private:
  void refresh() {
    Dispatch::after(1000, this, [this] {
      ++refreshes_;
      table_->reloadData();
      table_->stopLoading();
    });
  }

  PullRefreshHeaderTable *table_;
  QString label_;
  int refreshes_ = 0;
};

constexpr double kSpareGalleryTableHeight = 240;

// The tables leave a margin at either side: a finger there scrolls the
// gallery rather than the table.
QRectF spareGalleryTableFrame(const View &box) {
  return QRectF(15, 0, box.bounds().width() - 30, kSpareGalleryTableHeight);
}

// Fills, frames and places a table made for the box.
double spareGalleryPlaceTable(View &box, PullRefreshHeaderTable *table, SpareGalleryRows *rows) {
  table->setDataSource(rows);
  table->setBorderWidth(0.5);
  table->setBorderColor(QColor(0xCC, 0xCC, 0xCC));
  box.addSubview(table);
  return kSpareGalleryTableHeight;
}

double spareGalleryPullRefreshView(View &box) {
  auto *table = new PullRefreshView(spareGalleryTableFrame(box), TableViewStyle::Plain);
  auto *rows = new SpareGalleryRows(table, QStringLiteral("带加载更多的行"));
  // The footer under the section shows the load-more line.
  table->setSectionFooterHeight(30);
  table->setPDelegate(rows);
  return spareGalleryPlaceTable(box, table, rows);
}

double spareGalleryPullRefreshTableView(View &box) {
  auto *table = new PullRefreshTableView(spareGalleryTableFrame(box));
  auto *rows = new SpareGalleryRows(table, QStringLiteral("行"));
  table->setPullDelegate(rows);
  return spareGalleryPlaceTable(box, table, rows);
}

// Colours, an outline, a face and a picture box, then a keyword line.
double spareGalleryMarkup(View &box) {
  const double width = box.bounds().width() - 20;
  MarkupParser parser;
  const AttributedString text = parser.attrStringFromMarkup(QStringLiteral(
      "黑色文字 <font color=\"red\">红色文字 <font color=\"yellow\" strokeColor=\"red\">描边黄字"
      "<font strokeColor=\"none\" color=\"purple\"> 图片<img src=\"icon.png\" width=\"40\" height=\"24\">之后"
      " <font face=\"Helvetica-Bold\" color=\"darkGray\">粗体"));
  auto *label = new CustomLabel(QRectF(10, 5, width, 110), &box);
  label->setBackgroundColor(QColor(0xFA, 0xFA, 0xFA));
  label->setAttString(text);

  auto *keyword = new UIKeywordView(QRectF(10, 125, width, 0), &box);
  keyword->setBeforeStr(QStringLiteral("搜索 "));
  keyword->setKeywordStr(QStringLiteral("宽带"));
  keyword->setBehindStr(QStringLiteral(" 的结果"));
  keyword->reloadData();
  return keyword->frame().bottom() + 10;
}

}  // namespace

void SpareNavigationGallery::addSections() {
  static const bool added = [] {
    ControlGallery::addSection({QStringLiteral("TqNavTabBarController"), spareGalleryTabStrip});
    ControlGallery::addSection({QStringLiteral("RFSegmentView"), spareGallerySegments});
    ControlGallery::addSection({QStringLiteral("UICustomNavigationBar"), spareGalleryDrawnBar});
    ControlGallery::addSection({QStringLiteral("PullRefreshView"), spareGalleryPullRefreshView});
    ControlGallery::addSection({QStringLiteral("PullRefreshTableView"), spareGalleryPullRefreshTableView});
    ControlGallery::addSection({QStringLiteral("MarkupParser / UIKeywordView"), spareGalleryMarkup});
    return true;
  }();
  (void)added;
}
