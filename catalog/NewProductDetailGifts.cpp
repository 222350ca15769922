// The gifts table of the product detail page: its rows, its heading that opens
// and closes it, and the blocks below it moving with it.
#include "catalog/NewProductDetailVC.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Transform.h"
#include "platform/ui/WebView.h"
#include "protocol/ReplyValues.h"
#include "shell/AppDelegate.h"

using namespace ReplyValues;

namespace {

const char *const kGiftCellId = "CustomCell";
const char *const kHeaderId = "HeaderIdentifier";

}  // namespace

// The table's height is giftCount rows of kGiftRowHeight plus one header; for example 3 gifts give
// 3 × kGiftRowHeight + MyHeader::kHeight. It sits 10 below offset_Y_, and offset_Y_ moves past it
// by the same height plus that 10 gap, so the next block starts below it. The row count the table
// later asks for comes from shownGifts, not from giftCount.
void NewProductDetailVC::initTableViewWithGifts(int giftCount) {
  giftsHeight_ = giftCount * kGiftRowHeight;
  giftsTable_ = new TableView(
      QRectF(0, offset_Y_ + 10, AppDelegate::sharePhoneWidth(), giftsHeight_ + MyHeader::kHeight),
      TableViewStyle::Plain);
  giftsTable_->setTag(kGiftsTableTag);
  giftsTable_->setBackgroundColor(Qt::transparent);
  // The table is sized to hold its header and every row, so it does not scroll on its own; the
  // page's main scroll view moves it.
  giftsTable_->setScrollEnabled(false);
  giftsTable_->setSeparatorStyle(TableViewSeparatorStyle::None);
  giftsTable_->setTableFooterView(new View(QRectF()));
  giftsTable_->setDataSource(this);
  giftsTable_->setDelegate(this);
  mainScroll_->addSubview(giftsTable_);
  offset_Y_ += giftsHeight_ + MyHeader::kHeight + 10;
  setContentHeight();
}

// Section 0's header is only made by tableView_viewForHeaderInSection, so this is null until the
// table first asks for that header.
MyHeader *NewProductDetailVC::giftsHeader() const { return sectionDict_.value(0).data(); }

// A header not yet made counts as open, so blocks placed before the table has drawn are not
// shifted.
bool NewProductDetailVC::giftsClosed() const {
  MyHeader *header = giftsHeader();
  return header != nullptr && !header->isOpen();
}

int NewProductDetailVC::tableView_numberOfRowsInSection(TableView &, int section) {
  MyHeader *header = sectionDict_.value(section).data();
  // A closed header hides every row; a missing header counts as open, as in giftsClosed.
  if (header != nullptr && !header->isOpen()) return 0;
  return static_cast<int>(shownGifts().size());
}

QList<QVariantMap> NewProductDetailVC::shownGifts() const {
  // The table is as high as the gifts with a description: only those get a
  // row, so none is cut off below it.
  const QVariantMap product = productDetailDict_.value(QStringLiteral("productDetail")).toMap();
  // This is read afresh from the reply on each call, so the row count and each row's text come
  // from the same filtered list.
  QList<QVariantMap> gifts = mapsIn(product.value(QStringLiteral("gifts")));
  gifts.removeIf(
      [](const QVariantMap &gift) { return textOf(gift.value(QStringLiteral("giftDetail"))).isEmpty(); });
  return gifts;
}

TableViewCell *NewProductDetailVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                                   const IndexPath &indexPath) {
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(QString::fromLatin1(kGiftCellId));
  if (cell == nullptr) {
    cell = new TableViewCell(TableViewCellStyle::Default, QString::fromLatin1(kGiftCellId));
    cell->setBackgroundColor(Qt::white);
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    Label *label = cell->textLabel();
    label->setFont(Font::systemFont(14));
    label->setTextColor(detailHex("#4a4a4a"));
    label->setNumberOfLines(0);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(8);
  }
  // The row's gift is looked up again by index; an empty detail shows the placeholder text instead
  // of a blank row.
  const QString detail = textOf(shownGifts().value(indexPath.row()).value(QStringLiteral("giftDetail")));
  cell->textLabel()->setText(detail.isEmpty() ? QStringLiteral("暂无赠品信息") : detail);
  return cell;
}

double NewProductDetailVC::tableView_heightForRowAtIndexPath(TableView &, const IndexPath &) {
  return kGiftRowHeight;
}

double NewProductDetailVC::tableView_heightForHeaderInSection(TableView &, int) { return MyHeader::kHeight; }

View *NewProductDetailVC::tableView_viewForHeaderInSection(TableView &, int section) {
  // Headers are kept in sectionDict_ per section, so the open or closed state survives reloads; a
  // new header starts open.
  MyHeader *header = sectionDict_.value(section).data();
  if (header == nullptr) {
    header = new MyHeader(QString::fromLatin1(kHeaderId));
    header->setDelegate(this);
    header->setIsOpen(true);
    Label *label = header->textLabel();
    label->setFont(Font::systemFont(14));
    label->setTextColor(detailHex("#000000"));
    sectionDict_.insert(section, header);
  }
  // The section is set on every call, whether the header was just made or taken from sectionDict_.
  header->setSection(section);
  const QString heading = textOf(productDetailDict_.value(QStringLiteral("giftOrInstruction")));
  header->textLabel()->setText(heading.isEmpty() ? QStringLiteral("赠品") : heading);
  return header;
}

void NewProductDetailVC::tableView_didSelectRowAtIndexPath(TableView &tableView, const IndexPath &indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
}

void NewProductDetailVC::myHeaderDidSelectedHeader(MyHeader &header) {
  const bool wasOpen = header.isOpen();
  // The state is flipped before the reload, because tableView_numberOfRowsInSection reads isOpen
  // to decide between 0 rows and the gift rows.
  header.setIsOpen(!wasOpen);
  if (wasOpen) {
    // Closing gives back giftsHeight_ of page height and moves the blocks below up by it
    // (direction 1). Opening adds the height back and returns the blocks to their frames
    // (direction 2). The table's own frame never changes.
    offset_Y_ -= giftsHeight_;
    setContentHeight();
    moveAnimationWithDirection_duration(1, kMoveDuration);
    if (giftsTable_) giftsTable_->reloadSections_withRowAnimation({0}, TableViewRowAnimation::Fade);
  } else {
    offset_Y_ += giftsHeight_;
    setContentHeight();
    moveAnimationWithDirection_duration(2, kMoveDuration);
    if (giftsTable_) giftsTable_->reloadSections_withRowAnimation({0}, TableViewRowAnimation::Automatic);
  }
}

// The blocks are collected in a fixed order, and any that are not built are skipped, so only
// existing views are moved.
QList<View *> NewProductDetailVC::blocksBelowGifts() const {
  QList<View *> blocks;
  for (View *block : {colourRow_.data(), secondOptionRow_.data(), wayRow_.data(), numberRow_.data(),
                      evaluateBlock_.data(), pullHint_.data(), insuranceRow_.data(), recommendBlock_.data(),
                      broadbandRow_.data(), simPackageRow_.data(), static_cast<View *>(webView_.data()),
                      static_cast<View *>(newOldUserView_.data())}) {
    if (block != nullptr) blocks.append(block);
  }
  return blocks;
}

void NewProductDetailVC::moveAnimationWithDirection_duration(int direction, double seconds) {
  if (direction != 1 && direction != 2) return;
  // Direction 1 moves the blocks up by giftsHeight_ through a transform. Direction 2 uses the
  // identity transform, which puts them back at their frames. Frames therefore always hold the
  // open-table layout, and blocks added later while the table is closed get the same translation.
  // Any other direction does nothing.
  const Transform shift = direction == 1 ? Transform::makeTranslation(0, -giftsHeight_) : Transform();
  // The blocks are held as QPointer in the animation, so a block removed before the animation runs
  // is skipped.
  QList<QPointer<View>> blocks;
  for (View *block : blocksBelowGifts()) blocks.append(block);
  View::animateWithDuration_animations(seconds, [blocks, shift] {
    for (const QPointer<View> &block : blocks) {
      if (block) block->setTransform(shift);
    }
  });
}
