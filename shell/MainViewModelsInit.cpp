/*
 * Turns one home-page module dictionary into a view. The constructor reads the module's type, tags
 * the view (type + 1) * 1000 and runs the matching layout. Each layout places one button per entry
 * of "itemList". A button is tagged after the module, keeps the entry's "clickUrl" as a property
 * and loads its "imgUrl" picture. A tap opens that link through the link router, or shows an alert
 * when the link is empty. Type 0 is a paging banner with page dots and a repeating timer that
 * turns the page; the timer stops when the view loses its parent or is destroyed. Types 1 to 6 end
 * with a grey band along the bottom.
 */
#include "shell/MainViewModelsInit.h"

#include <QEvent>
#include <cmath>
#include <limits>

#include "platform/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "protocol/PictureFetcher.h"
#include "shell/AppDelegate.h"
#include "shell/ModulesManager.h"
#include "shell/UrlParser.h"
#include "tools/ComponentsFactory.h"
#include "tools/ServerPicture.h"

namespace {

// The button property that keeps an item's link.
constexpr const char *kMainViewModelsLinkProperty = "clickUrl";

// Leading blanks, a sign and digits, as far as they go; 0 without digits.
qint64 mainViewModelsLeadingInteger(const QString &text) {
  // For example, "  -12ab" gives -12 and "x5" gives 0.
  int at = 0;
  while (at < text.size() && text.at(at).isSpace()) ++at;
  bool negative = false;
  if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+')) {
    negative = text.at(at) == u'-';
    ++at;
  }
  qint64 value = 0;
  for (; at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9'; ++at) {
    const int digit = text.at(at).unicode() - u'0';
    // The check comes before multiplying, so value * 10 + digit never passes the 64-bit maximum.
    // Past that point the result stays at the largest value, or at the smallest value when there
    // is a minus.
    if (value > (std::numeric_limits<qint64>::max() - digit) / 10) {
      return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    }
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

QVariantList mainViewModelsItems(const QVariantMap &module) {
  const QVariant items = module.value(QStringLiteral("itemList"));
  // A missing or non-list "itemList" means no items. The layouts then add no buttons, but the
  // bands, the banner's dots and the banner's timer are still made.
  return items.typeId() == QMetaType::QVariantList ? items.toList() : QVariantList();
}

// The text of an item's key; empty for an item that is not a dictionary or a
// value that is not a text.
QString mainViewModelsText(const QVariant &item, const QString &key) {
  if (item.typeId() != QMetaType::QVariantMap) return QString();
  const QVariant value = item.toMap().value(key);
  return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

}  // namespace

MainViewModelsInit::MainViewModelsInit(const QRectF &frame, const QVariantMap &module, View *parent)
    : View(frame, parent) {
  const qint64 type = moduleType(module);
  // For example, type 2 is tagged 3000, and itemButton tags its items 3001, 3002 and so on.
  setTag(static_cast<int>((type + 1) * 1000));
  // Read as unsigned, a negative type lands in default and builds nothing. Type 8 gets an empty
  // view.
  switch (static_cast<quint32>(type)) {
    case 0:
      initModelViewType_0(module);
      break;
    case 1:
      initModelViewType_1(module);
      break;
    case 2:
      initModelViewType_2(module);
      break;
    case 3:
      initModelViewType_3(module);
      break;
    case 4:
      initModelViewType_4(module);
      break;
    case 5:
      initModelViewType_5(module);
      break;
    case 6:
      initModelViewType_6(module);
      break;
    case 7:
      initModelViewType_7(module);
      break;
    case 8:
      initModelViewType_8(module);
      break;
    default:
      break;
  }
}

MainViewModelsInit::~MainViewModelsInit() { stopTimer(); }

qint64 MainViewModelsInit::moduleType(const QVariantMap &module) {
  // A missing or unreadable "type" falls to default and reads as 0, which is the banner layout.
  const QVariant type = module.value(QStringLiteral("type"));
  switch (type.typeId()) {
    case QMetaType::QString:
      // For example, "12abc" gives 12.
      return mainViewModelsLeadingInteger(type.toString());
    case QMetaType::Double:
    case QMetaType::Float: {
      // Toward zero, as the platform reads a number as an integer.
      const double value = type.toDouble();
      // For example, 2.9 gives 2 and -0.5 gives 0. NaN, infinities and magnitudes at or past
      // 9.2e18 give 0.
      if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return 0;
      return static_cast<qint64>(std::trunc(value));
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // true reads as 1 and false as 0.
    case QMetaType::Bool:
      return type.toLongLong();
    default:
      return 0;
  }
}

QString MainViewModelsInit::linkOfButton(const Button *button) {
  return button == nullptr ? QString() : button->property(kMainViewModelsLinkProperty).toString();
}

Button *MainViewModelsInit::itemButton(const QRectF &frame, int index, const QVariant &item) {
  auto *button = new Button(frame);
  // The module's tag plus the index plus one, so the first item under tag 3000 is 3001.
  button->setTag(tag() + index + 1);
  // An entry that is not a dictionary leaves the link empty, and clickAction answers that with an
  // alert. Type 1's more cell overwrites this property afterwards.
  button->setProperty(kMainViewModelsLinkProperty, mainViewModelsText(item, QStringLiteral("clickUrl")));
  button->addTarget(
      Button::Event::TouchUpInside, [this, button] { clickAction(button); }, this);
  const QString address = mainViewModelsText(item, QStringLiteral("imgUrl"));
  // Without an address the button keeps no picture. With one, the picture is set later in the
  // callback, at one pixel per point.
  if (!address.isEmpty()) {
    PictureFetcher::load(address, button, [button](const QImage &picture) {
      button->setImage(ServerPicture::atOnePixelPerPoint(picture), Button::Normal);
    });
  }
  return button;
}

float MainViewModelsInit::addTitleRow(const QVariantMap &module) {
  const QVariant name = module.value(QStringLiteral("name"));
  // No row is made for a missing, non-text or empty name. 0 is returned, so callers start their
  // items at the top.
  if (name.typeId() != QMetaType::QString || name.toString().isEmpty()) return 0;
  const float width = static_cast<float>(frame().width());
  auto *row = new View(QRectF(0, 0, width, kTitleRowHeight));
  row->setBackgroundColor(Qt::white);
  auto *label = new Label(QRectF(5, 0, width - 5, kTitleRowHeight));
  label->setText(name.toString());
  label->setTextAlignment(Qt::AlignLeft);
  label->setBackgroundColor(Qt::white);
  row->addSubview(label);
  addSubview(row);
  // Callers shift their items down by this value and take it off their row heights.
  return static_cast<float>(kTitleRowHeight);
}

void MainViewModelsInit::addBand() {
  // As wide as the screen, on top of the items.
  auto *band =
      new View(QRectF(0, frame().height() - kBandHeight, AppDelegate::sharePhoneWidth(), kBandHeight));
  band->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  addSubview(band);
}

// ---- layouts ----

void MainViewModelsInit::initModelViewType_0(const QVariantMap &module) {
  const QVariantList items = mainViewModelsItems(module);
  const int count = static_cast<int>(items.size());
  const float width = static_cast<float>(frame().width());
  const float height = static_cast<float>(frame().height());

  auto *scrollView = new ScrollView(QRectF(0, 0, width, height));
  scrollView->setDelegate(this);
  scrollView->setPagingEnabled(true);
  scrollView->setTag(kBannerScrollViewTag);
  scrollView->setShowsHorizontalScrollIndicator(false);
  for (int i = 0; i < count; ++i) {
    // Page i starts at i times the width, so with width 320 the third item's button lies at x 640.
    Button *button = itemButton(QRectF(static_cast<float>(i) * width, 0, width, height), i, items.at(i));
    button->setUserInteractionEnabled(true);
    scrollView->addSubview(button);
  }
  scrollView->setContentSize(QSizeF(static_cast<float>(count) * width, height));
  addSubview(scrollView);

  // Sized for count dots. With no items there are no dots, but the timer below is still scheduled.
  auto *pages = new PageControl(QRectF(QPointF(0, 0), PageControl::sizeForNumberOfPages(count)));
  pages->setNumberOfPages(count);
  pages->setCurrentPage(0);
  pages->setTag(kBannerPageControlTag);
  pages->setCenter(QPointF(width / 2, 0.9f * height));
  pages->setCurrentPageIndicatorTintColor(QColor(255, 128, 0));
  pages->setPageIndicatorTintColor(Qt::white);
  // The dots only show the page: a tap on them is a tap on the banner.
  pages->setUserInteractionEnabled(false);
  addSubview(pages);

  // The item count travels in the timer's user info as "Count". changePage reads it on each tick
  // to know when to wrap.
  timer_ = Timer::scheduledTimerWithTimeInterval_target_selector_userInfo_repeats(
      kBannerInterval, this, [this](Timer &timer) { changePage(timer); },
      QVariantMap{{QStringLiteral("Count"), count}}, true);
}

void MainViewModelsInit::initModelViewType_1(const QVariantMap &module) {
  const QVariantList items = mainViewModelsItems(module);
  // The whole item list goes to the shared modules manager, including items that are not drawn.
  ModulesManager::shareManager().setModulesList(items);
  setBackgroundColor(Qt::white);

  // For example, a 320-wide, 149-high module gives 80-wide cells in two rows 64.5 high. The last
  // 20 points lie below the rows.
  const float cellWidth = static_cast<float>(frame().width()) / 4;
  const float rowHeight = (static_cast<float>(frame().height()) - 20) / 2;
  const QColor captionColor = ComponentsFactory::createColorByHex(QStringLiteral("#666666"));
  const int count = static_cast<int>(items.size());
  for (int i = 0; i < count; ++i) {
    auto *cell = new View(QRectF(cellWidth * static_cast<float>(i % 4), rowHeight * static_cast<float>(i / 4),
                                 cellWidth, rowHeight));
    cell->setBackgroundColor(Qt::white);
    cell->setTag(tag() + i + 1);

    // With nine or more items the eighth cell becomes "更多" and the loop stops, so at most eight
    // cells show. With exactly eight items, all eight are drawn as items.
    const bool more = count >= 9 && i == 7;
    // The more cell shows no picture of the item it stands on.
    Button *icon = itemButton(QRectF((cellWidth - 35) / 2, (rowHeight - 45) / 2, 35, 35), i,
                              more ? QVariant() : items.at(i));
    icon->setUserInteractionEnabled(true);
    cell->addSubview(icon);

    auto *caption =
        new Label(QRectF(0, (rowHeight - 45) / 2 + 40, cellWidth, rowHeight - (rowHeight - 35) / 2 - 34));
    caption->setTextAlignment(Qt::AlignHCenter);
    caption->setFont(Font::boldSystemFont(14));
    caption->setBackgroundColor(Qt::transparent);
    caption->setTextColor(captionColor);
    cell->addSubview(caption);

    if (more) {
      icon->setProperty(kMainViewModelsLinkProperty, QString::fromLatin1(kMoreLink));
      icon->setImage(Image::named(QStringLiteral("btn_index_nav_more")), Button::Normal);
      icon->setImage(Image::named(QStringLiteral("btn_index_nav_more_")), Button::Highlighted);
      caption->setText(QStringLiteral("更多"));
      addSubview(cell);
      // Leaving here means the items after the more cell are never drawn.
      break;
    }
    caption->setText(mainViewModelsText(items.at(i), QStringLiteral("name")));
    addSubview(cell);
  }
  addBand();
}

void MainViewModelsInit::initModelViewType_2(const QVariantMap &module) {
  const QVariantList items = mainViewModelsItems(module);
  const float cellWidth = static_cast<float>(frame().width()) / 2;
  // Two half-width buttons per row, each 10 points shorter than the frame. A 54-high module gives
  // 44-high buttons, and a third item would start a row below the frame.
  const float rowHeight = static_cast<float>(frame().height()) - 10;
  for (int i = 0; i < items.size(); ++i) {
    addSubview(itemButton(QRectF(cellWidth * static_cast<float>(i % 2), rowHeight * static_cast<float>(i / 2),
                                 cellWidth, rowHeight),
                          i, items.at(i)));
  }
  addBand();
}

void MainViewModelsInit::initModelViewType_3(const QVariantMap &module) {
  const QVariantList items = mainViewModelsItems(module);
  const float title = addTitleRow(module);
  const float cellWidth = static_cast<float>(frame().width()) / 3;
  // Three columns sit under the title row, when there is one. Each row takes the height left after
  // the title and 10 points; 165 when a 175-high module has no title.
  const float rowHeight = static_cast<float>(frame().height()) - title - 10;
  for (int i = 0; i < items.size(); ++i) {
    addSubview(itemButton(QRectF(cellWidth * static_cast<float>(i % 3),
                                 title + rowHeight * static_cast<float>(i / 3), cellWidth, rowHeight),
                          i, items.at(i)));
  }
  addBand();
}

void MainViewModelsInit::initModelViewType_4(const QVariantMap &module) {
  const QVariantList items = mainViewModelsItems(module);
  const float title = addTitleRow(module);
  const float cellWidth = static_cast<float>(frame().width()) / 2;
  const float rowHeight = (static_cast<float>(frame().height()) - title) / 2;
  // The left column starts at the module's own x.
  const float left = static_cast<float>(frame().x());
  // The right column starts at half the width whatever the module's x is. initHomeData places
  // modules at x 0, so the two columns meet there.
  const QRectF frames[] = {QRectF(left, title, cellWidth, rowHeight),
                           QRectF(cellWidth, title, cellWidth, rowHeight),
                           QRectF(left, title + rowHeight, cellWidth, rowHeight),
                           QRectF(cellWidth, title + rowHeight, cellWidth, rowHeight)};
  for (int i = 0; i < items.size(); ++i) {
    // Entries past the fourth get an empty frame and so do not show.
    addSubview(itemButton(i < 4 ? frames[i] : QRectF(), i, items.at(i)));
  }
  addBand();
}

void MainViewModelsInit::initModelViewType_5(const QVariantMap &module) {
  const QVariantList items = mainViewModelsItems(module);
  const float title = addTitleRow(module);
  const float width = static_cast<float>(frame().width());
  const float height = static_cast<float>(frame().height());
  const float rowHeight = (height - title - 10) / 2;
  // The left picture spans the full height under the title, down into the band. The two right
  // pictures split the height less 10 points: 114.5 each in a 239-high module without a title.
  const QRectF frames[] = {QRectF(0, title, width / 2, height - title),
                           QRectF(width / 2, title, width / 2, rowHeight),
                           QRectF(width / 2, title + rowHeight, width / 2, rowHeight)};
  for (int i = 0; i < items.size(); ++i) {
    addSubview(itemButton(i < 3 ? frames[i] : QRectF(), i, items.at(i)));
  }
  addBand();
}

void MainViewModelsInit::initModelViewType_6(const QVariantMap &module) {
  const QVariantList items = mainViewModelsItems(module);
  // Only the first entry is used. With no items, only the band remains.
  if (!items.isEmpty()) {
    addSubview(itemButton(QRectF(0, 0, frame().width(), static_cast<float>(frame().height()) - 10), 0,
                          items.first()));
  }
  addBand();
}

void MainViewModelsInit::initModelViewType_7(const QVariantMap &module) {
  const QVariantList items = mainViewModelsItems(module);
  const float title = addTitleRow(module);
  const float width = static_cast<float>(frame().width());
  const float height = static_cast<float>(frame().height());
  const float rowHeight = (height - title) / 2;
  // Added in order: on screens wider than 258 points the two stacked
  // pictures lie over the left part of the tall one.
  const QRectF frames[] = {QRectF(129, title, width - 129, height - title),
                           QRectF(0, title, width - 129, rowHeight),
                           QRectF(0, title + rowHeight, width - 129, rowHeight)};
  // No band follows this layout. With no title, a 195-high module gives stacked pictures 97.5 high
  // each.
  for (int i = 0; i < items.size(); ++i) {
    addSubview(itemButton(i < 3 ? frames[i] : QRectF(), i, items.at(i)));
  }
}

// Adds nothing, and initHomeData never builds this type because heightForType has no height for
// it.
void MainViewModelsInit::initModelViewType_8(const QVariantMap & /*module*/) {}

// ---- banner ----

void MainViewModelsInit::changePage(Timer &timer) {
  auto *scrollView = qobject_cast<ScrollView *>(viewWithTag(kBannerScrollViewTag));
  auto *pages = qobject_cast<PageControl *>(viewWithTag(kBannerPageControlTag));
  if (scrollView == nullptr || pages == nullptr) return;
  // The phone holds the timer back while a finger drags; here the step is skipped.
  if (scrollView->isDragging()) return;
  const int count = timer.userInfo().toMap().value(QStringLiteral("Count")).toInt();
  // With three items, the ticks animate to pages 0, 1 and 2, each time before counting
  // currentPage_ up. At 3, the next tick jumps to 0 without animation, and the tick after animates
  // to 0 again, so the first page stays for two ticks. With no items, every tick just resets to 0.
  if (currentPage_ != count) {
    scrollView->setContentOffset_animated(
        QPointF(static_cast<float>(scrollView->frame().width()) * static_cast<float>(currentPage_), 0), true);
    pages->setCurrentPage(currentPage_);
    ++currentPage_;
  } else {
    currentPage_ = 0;
    pages->setCurrentPage(0);
    scrollView->setContentOffset(QPointF(0, 0));
  }
}

void MainViewModelsInit::scrollViewDidEndDecelerating(ScrollView &scrollView) {
  const double width = scrollView.frame().width();
  // A zero width would divide by zero, so the page is left as it was.
  if (width <= 0) return;
  // For example, offset 640 on a 320-wide banner gives page 2. The next tick then animates to that
  // same page, and the tick after moves on.
  currentPage_ = static_cast<int>(scrollView.contentOffset().x() / width);
  if (auto *pages = qobject_cast<PageControl *>(viewWithTag(kBannerPageControlTag))) {
    pages->setCurrentPage(currentPage_);
  }
}

void MainViewModelsInit::stopTimer() {
  // Clearing the pointer makes a later call, such as the destructor's after a removal, do nothing.
  if (timer_ != nullptr) timer_->invalidate();
  timer_ = nullptr;
}

bool MainViewModelsInit::event(QEvent *event) {
  // Taken off the list: no banner turns off the page.
  if (event->type() == QEvent::ParentChange && parentWidget() == nullptr) stopTimer();
  return View::event(event);
}

// ---- taps ----

void MainViewModelsInit::clickAction(Button *button) {
  // The link is read from the button's property, which for type 1's more cell holds the more link.
  const QString link = linkOfButton(button);
  if (!link.isEmpty()) {
    UrlParser::gotoNewVCWithUrl(link);
  } else {
    // The alert is shown through the application object, not through this view.
    AppDelegate::shareMyApplication().showSimpleAlertView(QStringLiteral("读取url失败！"));
  }
}
