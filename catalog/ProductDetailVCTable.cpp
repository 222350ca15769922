// The older product detail page's table (gifts, option rows, insurance,
// evaluation), its footer (recommendations or the button to the
// picture-and-text page) and the share button.
#include "catalog/MayYouLikeView.h"
#include "catalog/ProductDetailVC.h"
#include "catalog/PropertyCell.h"
#include "catalog/WebProductDetailVC.h"
#include "platform/services/ShareService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "protocol/ReplyValues.h"
#include "shell/AppDelegate.h"
#include "shell/UrlParser.h"
#include "tools/ComponentsFactory.h"
#include "tools/InsetsLabel.h"

using namespace ReplyValues;

namespace {

// The footer holds the heading at y 10, the tile strip from 35 to 135 and the detail button from
// 145 to 175.
constexpr double kOlderTableFooterHeight = 185;
const QString kOlderTableCellId = QStringLiteral("CustomCell");
const QString kOlderTableInsuranceCellId = QStringLiteral("CustomCell_YiWaiBao");

QColor olderTableBlue() { return QColor(0, 0, 255); }

}  // namespace

// ---- the table ----

void ProductDetailVC::initDataTableView() {
  // The table is built only once, and later calls do nothing. It is as tall as tableViewHeight_
  // and does not scroll itself; mainScroll_ carries it. tableViewHeight_ must already include the
  // footer, and the footer view must already exist, because the footer is picked here and offsetY_
  // moves down by that height.
  if (dataTable_) return;
  dataTable_ = new TableView(QRectF(0, offsetY_, AppDelegate::sharePhoneWidth(), tableViewHeight_),
                             TableViewStyle::Plain);
  dataTable_->setScrollEnabled(false);
  dataTable_->setBackgroundColor(Qt::transparent);
  dataTable_->setSeparatorStyle(TableViewSeparatorStyle::None);
  dataTable_->setDataSource(this);
  dataTable_->setDelegate(this);
  dataTable_->setTableFooterView(isHaveMayYoulike_ ? mayYouLikeView_.data()
                                                   : static_cast<View *>(checkDetailBtn_.data()));
  mainScroll_->addSubview(dataTable_);
  offsetY_ += tableViewHeight_;
  dataTable_->reloadData();
}

// The four sections are gifts, option rows, insurance and evaluation.
int ProductDetailVC::numberOfSectionsInTableView(TableView &tableView) {
  Q_UNUSED(tableView);
  return 4;
}

int ProductDetailVC::tableView_numberOfRowsInSection(TableView &tableView, int section) {
  Q_UNUSED(tableView);
  switch (section) {
    case kGiftsSection:
      // The gift rows are shown only while the gifts are opened. Their header still shows whenever
      // there are gifts.
      return isShow_ ? static_cast<int>(gifts_.size()) : 0;
    case kOptionSection:
      return static_cast<int>(propertyDictList_.size());
    case kInsuranceSection:
      return showYiWaibao_ ? 1 : 0;
    case kEvaluateSection:
      // Each evaluation row shows the same summary, taken from the first entry.
      return static_cast<int>(evaluateInfo_.size());
    default:
      return 0;
  }
}

double ProductDetailVC::tableView_heightForRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  Q_UNUSED(tableView);
  Q_UNUSED(indexPath);
  return kRowHeight;
}

double ProductDetailVC::tableView_heightForHeaderInSection(TableView &tableView, int section) {
  Q_UNUSED(tableView);
  switch (section) {
    case kGiftsSection:
      // The gifts header is a full row because it carries the title and the arrow. The other
      // sections only get a 5-point gap.
      return gifts_.isEmpty() ? 0 : kRowHeight;
    case kOptionSection:
      return propertyDictList_.isEmpty() ? 0 : 5;
    case kInsuranceSection:
      return yiWaiBaoLink_.isEmpty() ? 0 : 5;
    case kEvaluateSection:
      return evaluateInfo_.isEmpty() ? 0 : 5;
    default:
      return 0;
  }
}

View *ProductDetailVC::tableView_viewForHeaderInSection(TableView &tableView, int section) {
  Q_UNUSED(tableView);
  if (section != kGiftsSection || gifts_.isEmpty()) return nullptr;
  return giftsHeader();
}

// The header is built on the first call and cached in headerView_. The arrow image is set again on
// every call so that it follows isShow_. A button covering the whole header flips the gifts open
// or closed.
View *ProductDetailVC::giftsHeader() {
  if (!headerView_) {
    const double width = AppDelegate::sharePhoneWidth();
    headerView_ = new View(QRectF(0, 0, width, kRowHeight));
    headerView_->setBackgroundColor(Qt::white);
    auto *title = new Label(QRectF(15, 10, 100, 30));
    title->setText(giftOrInstruction_.isEmpty() ? QStringLiteral("赠品") : giftOrInstruction_);
    headerView_->addSubview(title);
    auto *opener = new Button(headerView_->bounds());
    connect(opener, &Button::touchUpInside, this, &ProductDetailVC::showDataCell);
    headerView_->addSubview(opener);
    // The arrow keeps to the right edge on screens wider than 320 points.
    headImgView_ = new ImageView(QRectF(width - 30, 20, 13, 8));
    headerView_->addSubview(headImgView_);
  }
  headImgView_->setImage(Image::named(isShow_ ? QStringLiteral("btn_content_up_n.png")
                                              : QStringLiteral("btn_content_down_n.png")));
  return headerView_;
}

void ProductDetailVC::showDataCell() {
  // Only the gifts section is reloaded. That asks again for its row count (0 or the number of
  // gifts) and its header, which updates the arrow.
  isShow_ = !isShow_;
  dataTable_->reloadSections_withRowAnimation({kGiftsSection}, TableViewRowAnimation::Automatic);
}

TableViewCell *ProductDetailVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                                const IndexPath &indexPath) {
  // The insurance row uses its own kind of cell.
  if (indexPath.section() == kInsuranceSection) return insuranceCell(tableView);
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(kOlderTableCellId);
  if (cell == nullptr) cell = new PropertyCell(TableViewCellStyle::Value1, kOlderTableCellId);
  const QColor detailColour = Qt::gray;
  // The colour is reset on every reuse, because an evaluation row turns the detail blue and a
  // reused cell would otherwise keep that colour.
  cell->detailTextLabel()->setTextColor(detailColour);
  switch (indexPath.section()) {
    case kGiftsSection: {
      cell->textLabel()->setText(
          textOf(gifts_.value(indexPath.row()).toMap().value(QStringLiteral("giftDetail"))));
      // This clears any detail text left over on a reused cell.
      cell->detailTextLabel()->setText(QString());
      cell->setAccessoryType(TableViewCellAccessoryType::None);
      cell->setSelectionStyle(TableViewCellSelectionStyle::None);
      break;
    }
    case kOptionSection: {
      const QString name =
          textOf(propertyDictList_.value(indexPath.row()).toMap().value(QStringLiteral("propertyName")));
      cell->textLabel()->setText(name);
      // "未选择" is written first, so the row keeps it unless showOptionChoice writes a choice for
      // this name.
      cell->detailTextLabel()->setText(QStringLiteral("未选择"));
      showOptionChoice(*cell, name);
      cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
      cell->setSelectionStyle(TableViewCellSelectionStyle::Default);
      // The "合约" row's index path is kept in myIndexPath_. The "内存" and "颜色" rows turn on the
      // checks that orderRefusal makes. These flags are only ever set here while drawing, never
      // cleared.
      if (name == QStringLiteral("合约")) myIndexPath_ = indexPath;
      if (name == QStringLiteral("内存")) needCheckRom_ = true;
      if (name == QStringLiteral("颜色")) needCheckColor_ = true;
      break;
    }
    // Only the evaluation section reaches here, since the insurance section returned earlier.
    default: {
      cell->textLabel()->setText(QStringLiteral("商品评价"));
      cell->detailTextLabel()->setText(evaluationSummaryText());
      cell->detailTextLabel()->setTextColor(olderTableBlue());
      cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
      cell->setSelectionStyle(TableViewCellSelectionStyle::Default);
      break;
    }
  }
  return cell;
}

// With fewer than one evaluation, the text is the fixed zero text. Otherwise the rate is
// truncated: 8 evaluations with 6 good give 75, and 3 with 2 good give 66.
QString ProductDetailVC::evaluationSummaryText() const {
  const QVariantMap summary = evaluateInfo_.value(0).toMap();
  const qint64 count = integerValueOf(summary.value(QStringLiteral("evaluateCount")));
  if (count < 1) return QStringLiteral("0人评价,好评率0%");
  const float nice = floatValueOf(summary.value(QStringLiteral("evaluateNiceCount")));
  const int rate = static_cast<int>(nice / static_cast<float>(count) * 100.0F);
  return QStringLiteral("%1人评价,好评率%2%").arg(count).arg(rate);
}

void ProductDetailVC::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  // Gift rows have no selection style, so only option and evaluation rows act on a tap.
  if (indexPath.section() == kOptionSection) {
    optionRowSelected(tableView, indexPath);
  } else if (indexPath.section() == kEvaluateSection) {
    evaluationRowSelected();
  }
}

// ---- the footer ----

void ProductDetailVC::initMayYouLikeBlock(const QList<QVariantMap> &records) {
  // Each call builds a new footer: a heading, a strip of tiles scrolled sideways, and the detail
  // button at y 145 inside it. The footer's height is added to tableViewHeight_, so this must run
  // before initDataTableView.
  const double width = AppDelegate::sharePhoneWidth();
  mayYouLikeView_ = new View(QRectF(0, 0, width, kOlderTableFooterHeight));
  mayYouLikeView_->setBackgroundColor(Qt::transparent);
  auto *heading = new InsetsLabel(QRectF(0, 10, width, 20), EdgeInsets{0, 10, 0, 0});
  heading->setText(QStringLiteral("也许您还喜欢:"));
  heading->setFont(Font::systemFont(14));
  heading->setBackgroundColor(Qt::transparent);
  mayYouLikeView_->addSubview(heading);
  mayYouLikeContentView_ = new ScrollView(QRectF(0, 35, width, 100));
  mayYouLikeContentView_->setBackgroundColor(Qt::white);
  mayYouLikeContentView_->setShowsVerticalScrollIndicator(false);
  // The strip is as wide as all the tiles together, e.g. 5 records give 5 × kSide, and 0 high so
  // it never scrolls up and down.
  mayYouLikeContentView_->setContentSize(QSizeF(records.size() * MayYouLikeView::kSide, 0));
  for (int i = 0; i < records.size(); ++i) {
    auto *tile = new MayYouLikeView(
        QRectF(MayYouLikeView::kSide * i, 0, MayYouLikeView::kSide, MayYouLikeView::kSide));
    // A tapped tile reports back through mayYouLikeView_didSelectWithClickUrl.
    tile->setDelegate(this);
    tile->setDataDict(records.at(i));
    mayYouLikeContentView_->addSubview(tile);
  }
  mayYouLikeView_->addSubview(mayYouLikeContentView_);
  initCheckDetailBtn(145);
  mayYouLikeView_->addSubview(checkDetailBtn_);
  tableViewHeight_ += kOlderTableFooterHeight;
}

// Each call replaces checkDetailBtn_. Without recommendations, this button alone is the table's
// footer, at the y its caller gives.
void ProductDetailVC::initCheckDetailBtn(double y) {
  checkDetailBtn_ = new Button(QRectF(0, y, AppDelegate::sharePhoneWidth(), 30));
  checkDetailBtn_->setBackgroundColor(Qt::white);
  checkDetailBtn_->setTitle(QStringLiteral("点击查看商品详情"));
  checkDetailBtn_->setTitleFont(Font::systemFont(14));
  checkDetailBtn_->setTitleColor(Qt::black);
  connect(checkDetailBtn_, &Button::touchUpInside, this, &ProductDetailVC::checkProductDetail);
}

void ProductDetailVC::mayYouLikeView_didSelectWithClickUrl(MayYouLikeView &view, const QString &clickUrl) {
  Q_UNUSED(view);
  // The tile's URL decides which screen opens.
  UrlParser::gotoNewVCWithUrl(clickUrl);
}

void ProductDetailVC::checkProductDetail() {
  // The picture-and-text page opens on allDetailUrl_.
  auto *page = new WebProductDetailVC();
  page->setProductDetailUrl(allDetailUrl_);
  pushScreen(*this, page);
}

// ---- share ----

void ProductDetailVC::share() {
  // The share flag is set before the sheet opens, and the callback clears it.
  AppDelegate::shareMyApplication().setIsShare(true);
  ShareSheetRequest request;
  request.content.content = saveProductDesc_;
  request.content.defaultContent = QString();
  request.content.title = QStringLiteral("Quelmara");
  request.content.url = saveProductUrl_;
  request.content.description = QString();
  request.content.mediaType = 0;
  // The sheet offers seven targets.
  request.shareTypes = {
      kShareTypeSinaWeibo,      kShareTypeTencentWeibo, kShareTypeQQSpace,        kShareTypeSMS,
      kShareTypeChatAppSession, kShareTypeQQ,           kShareTypeChatAppTimeline};
  request.anchorView = view();
  request.statusBarTips = true;
  ShareService::current().showShareActionSheet(
      request, [](int shareType, ShareResponseState state, const QString &errorDescription) {
        Q_UNUSED(shareType);
        // A Begin state leaves the flag set.
        if (state == ShareResponseState::Begin) return;
        // Any end of the share, a cancelled one too, ends the share in progress.
        AppDelegate::shareMyApplication().setIsShare(false);
        // Only a failure shows an alert, with the service's error text. A success or a cancel
        // shows nothing.
        if (state != ShareResponseState::Fail) return;
        ComponentsFactory::showAlertViewTitle_message_delegate_tag_cancelButtonTitle_otherButtonTitles(
            QStringLiteral("错误提示"), errorDescription, nullptr, 0, QStringLiteral("确定"), {});
      });
}
