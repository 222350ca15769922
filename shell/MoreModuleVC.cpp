/*
 * Builds the "更多" screen as a grid of every icon-grid item held by ModulesManager. loadView sets
 * the standard screen root; viewDidLoad adds the title bar, then the scroll view under
 * kScrollViewTag, then one cell per item, and addItem finds the scroll view by that tag, so this
 * order is needed. Each cell's button carries its item's link as a property, which btnClicked
 * reads back to route it or to show an alert. A web view that has this screen as its delegate gets
 * campus links turned into a pushed campus screen.
 */
#include "shell/MoreModuleVC.h"

#include <QVariantMap>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "protocol/PictureFetcher.h"
#include "shell/AppDelegate.h"
#include "shell/ModulesManager.h"
#include "shell/ScreenRegistry.h"
#include "shell/UrlParser.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"
#include "tools/ServerPicture.h"
#include "tools/TitleBar.h"

namespace {

// Cell width is the phone width over the columns, e.g. 320 / 4 = 80.
constexpr int kMoreModuleColumns = 4;
constexpr double kMoreModuleIconSize = 35;

// A field of an item when it is text; anything else (absent, null, another
// type, or an item that is no dictionary) counts as empty.
QString moreModuleText(const QVariant &item, const QString &key) {
  if (item.typeId() != QMetaType::QVariantMap) {
    return {};
  }
  const QVariant value = item.toMap().value(key);
  return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

}  // namespace

MoreModuleVC::MoreModuleVC(QObject *parent) : PushedScreen(parent) {}

ScrollView *MoreModuleVC::scrollView() const {
  return isViewLoaded() ? qobject_cast<ScrollView *>(
                              const_cast<MoreModuleVC *>(this)->view()->viewWithTag(kScrollViewTag))
                        : nullptr;
}

void MoreModuleVC::loadView() { setView(newScreenRoot()); }

void MoreModuleVC::viewDidLoad() {
  ViewController::viewDidLoad();
  initTitleBar();
  initMainContentView();
  // Runs after initMainContentView because it looks up the scroll view that method adds.
  addItem();
}

void MoreModuleVC::initTitleBar() {
  titleBar_ = addTitleBar(view(), this, QStringLiteral("更多"), true, false, 2);
}

void MoreModuleVC::initMainContentView() {
  const double top = kTitleBarBottom;
  auto *scroll =
      new ScrollView(QRectF(0, top, AppDelegate::sharePhoneWidth(), AppDelegate::sharePhoneHeight() - top));
  scroll->setTag(kScrollViewTag);
  scroll->setBackgroundColor(Qt::white);
  view()->addSubview(scroll);
}

void MoreModuleVC::addItem() {
  const std::optional<QVariantList> &items = ModulesManager::shareManager().modulesList();
  // With no list or an empty one no cells are made and the content size stays as it was.
  if (!items || items->isEmpty()) {
    return;
  }
  ScrollView *scroll = scrollView();
  const double width = AppDelegate::sharePhoneWidth();
  const float cellWidth = float(width) / kMoreModuleColumns;
  const QColor borderColor = ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee"));
  const QColor captionColor = ComponentsFactory::createColorByHex(QStringLiteral("#666666"));

  for (qsizetype i = 0; i < items->size(); ++i) {
    const QVariant &item = items->at(i);
    // Item i sits in column i % 4 and row i / 4: with 80-point cells, item 5 lands at x 80, y 95.
    auto *cell = new View(QRectF(cellWidth * (i % kMoreModuleColumns), kCellHeight * (i / kMoreModuleColumns),
                                 cellWidth, kCellHeight));
    cell->setBorderWidth(0.5);
    cell->setBorderColor(borderColor);
    cell->setBackgroundColor(Qt::transparent);
    scroll->addSubview(cell);

    // Centred in the cell: (80 - 35) / 2 = 22.5 from the left, 25 from the top.
    auto *icon = new ImageView(
        QRectF((cellWidth - kMoreModuleIconSize) / 2, 25, kMoreModuleIconSize, kMoreModuleIconSize));
    cell->addSubview(icon);
    // The icon shows nothing until PictureFetcher hands the picture to the callback, which scales
    // it for the screen.
    PictureFetcher::load(moreModuleText(item, QStringLiteral("imgUrl")), icon, [icon](const QImage &picture) {
      icon->setImage(ServerPicture::atScreenScale(picture));
    });

    // The caption starts at 65, below the icon that ends at 25 + 35 = 60.
    auto *caption = new Label(QRectF(0, 65, cellWidth, 20));
    caption->setTextAlignment(Qt::AlignHCenter);
    caption->setFont(Font::boldSystemFont(14));
    caption->setBackgroundColor(Qt::white);
    caption->setTextColor(captionColor);
    caption->setText(moreModuleText(item, QStringLiteral("name")));
    cell->addSubview(caption);

    // The button covers the whole cell and is added last, above the icon and caption, so it takes
    // the taps.
    auto *button = new Button(cell->bounds());
    // An item without a text "clickUrl" stores an empty link, which btnClicked answers with an
    // alert.
    button->setProperty(kClickUrlProperty, moreModuleText(item, QStringLiteral("clickUrl")));
    button->addTarget(
        Button::Event::TouchUpInside, [this, button] { btnClicked(button); }, this);
    cell->addSubview(button);
  }
  // Rows are rounded up: 9 items give 3 rows and a content height of 285.
  const double rows = std::ceil(double(items->size()) / kMoreModuleColumns);
  scroll->setContentSize(QSizeF(width, kCellHeight * rows));
}

bool MoreModuleVC::webView_shouldStartLoadWithRequest_navigationType(WebView &webView,
                                                                     const WebRequest &request,
                                                                     NavigationType type) {
  Q_UNUSED(webView);
  Q_UNUSED(type);
  // Only a URL whose encoded text contains "menuname=vixschool" is diverted; every other load is
  // allowed.
  if (!request.url.toString(QUrl::FullyEncoded).contains(QStringLiteral("menuname=vixschool"))) return true;
  NavigationController *navigation = navigationController();
  // Without a navigation stack the campus load is still refused, and nothing opens.
  if (navigation == nullptr) return false;
  ViewController *campus =
      ScreenRegistry::create(QStringLiteral("VixSchoolViewController"),
                             {{QString::fromLatin1(ScreenRegistry::kIsCGArgument), QStringLiteral("2")}});
  // An unknown screen name also blocks the load without opening anything.
  if (campus == nullptr) return false;
  campus->setHidesBottomBarWhenPushed(true);
  navigation->pushViewController(campus, true);
  return false;
}

void MoreModuleVC::btnClicked(Button *button) {
  // Reads back the link addItem stored on this button.
  const QString link = button->property(kClickUrlProperty).toString();
  if (!link.isEmpty()) {
    UrlParser::gotoNewVCWithUrl_VC(link, this);
    return;
  }
  ComponentsFactory::showSimpleAlertView(QStringLiteral("读取url失败！"),
                                         ComponentsFactory::NoticeButton::Cancel);
}
