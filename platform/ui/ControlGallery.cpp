#include "platform/ui/ControlGallery.h"

#include <QPointer>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLooks.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavTabStrip.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Transform.h"
#include "platform/ui/Transition.h"

namespace {

constexpr double kMargin = 15;
constexpr double kTitleHeight = 30;
const QColor kTitleBand(0xEE, 0xEE, 0xEE);
const QColor kOrange(0xF9, 0x6C, 0x00);

double innerWidth(const View &box) { return box.bounds().width() - 2 * kMargin; }

Label *makeLabel(View &box, const QRectF &frame, const QString &text, double size = 14) {
  auto *label = new Label(frame);
  label->setText(text);
  label->setFont(Font::systemFont(size));
  box.addSubview(label);
  return label;
}

double labels(View &box) {
  const double width = innerWidth(box);
  makeLabel(box, QRectF(kMargin, 10, width, 20), QStringLiteral("单行文字 One line of text"));
  Label *wrapped =
      makeLabel(box, QRectF(kMargin, 36, width, 0),
                QStringLiteral("多行文字会在视图的宽度处换行，行数不限。Long text wraps at the width of "
                               "the label, as many lines as it needs."),
                13);
  wrapped->setNumberOfLines(0);
  wrapped->setTextColor(QColor(0x66, 0x66, 0x66));
  wrapped->sizeToFit();
  Label *centred = makeLabel(box, QRectF(kMargin, wrapped->frame().bottom() + 6, width, 20),
                             QStringLiteral("居中 · 粗体"), 15);
  centred->setFont(Font::boldSystemFont(15));
  centred->setTextAlignment(Qt::AlignCenter);
  Label *cut = makeLabel(box, QRectF(kMargin, centred->frame().bottom() + 6, 160, 20),
                         QStringLiteral("被截断的一行很长很长很长的文字"));
  cut->setTextColor(kOrange);

  // A price with the old one struck through, and a line with an inline icon.
  AttributedString price;
  TextAttributes now;
  now.font = Font::boldSystemFont(18);
  now.foregroundColor = kOrange;
  price.append(QStringLiteral("¥99.00 "), now);
  TextAttributes was;
  was.font = Font::systemFont(12);
  was.foregroundColor = Qt::gray;
  was.strikethrough = true;
  price.append(QStringLiteral("¥129.00"), was);
  Label *priceLabel = makeLabel(box, QRectF(kMargin, cut->frame().bottom() + 6, width, 24), QString());
  priceLabel->setAttributedText(price);

  AttributedString iconLine;
  iconLine.appendAttachment(
      TextAttachment{Image::named(QStringLiteral("icon_navbar_home")), QRectF(0, -3, 16, 16)});
  TextAttributes orange;
  orange.foregroundColor = kOrange;
  iconLine.append(QStringLiteral(" 商城"), orange);
  iconLine.append(QStringLiteral(" 已售 1024 件"));
  Label *iconLabel =
      makeLabel(box, QRectF(kMargin, priceLabel->frame().bottom() + 6, width, 20), QString(), 13);
  iconLabel->setAttributedText(iconLine);
  return iconLabel->frame().bottom() + 10;
}

double buttons(View &box) {
  const double width = (innerWidth(box) - 10) / 2;
  auto *plain = new Button(QRectF(kMargin, 10, width, 40));
  plain->setTitle(QStringLiteral("确定"));
  plain->setTitleColor(Qt::white);
  plain->setBackgroundColor(kOrange);
  plain->setCornerRadius(5);
  box.addSubview(plain);

  auto *outlined = new Button(QRectF(kMargin + width + 10, 10, width, 40));
  outlined->setTitle(QStringLiteral("取消"));
  outlined->setTitleColor(kOrange);
  outlined->setBorderColor(kOrange);
  outlined->setBorderWidth(1);
  outlined->setCornerRadius(5);
  box.addSubview(outlined);

  auto *withImage = new Button(QRectF(kMargin, 60, width, 40));
  withImage->setImage(Image::named(QStringLiteral("icon_navbar_home")));
  withImage->setTitle(QStringLiteral(" 首页"));
  withImage->setTitleColor(Qt::black);
  box.addSubview(withImage);

  auto *selected = new Button(QRectF(kMargin + width + 10, 60, width, 40));
  selected->setTitle(QStringLiteral("未选中"));
  selected->setTitle(QStringLiteral("已选中"), Button::Selected);
  selected->setTitleColor(Qt::gray);
  selected->setTitleColor(kOrange, Button::Selected);
  selected->setSelected(true);
  box.addSubview(selected);
  return 110;
}

double textInput(View &box) {
  const double width = innerWidth(box);
  auto *rounded = new TextField(QRectF(kMargin, 10, width, 34));
  rounded->setBorderStyle(TextField::BorderStyle::RoundedRect);
  rounded->setPlaceholder(QStringLiteral("请输入手机号码"));
  rounded->setKeyboardType(TextField::KeyboardType::NumberPad);
  box.addSubview(rounded);

  auto *filled = new TextField(QRectF(kMargin, 54, width, 34));
  filled->setBorderStyle(TextField::BorderStyle::Line);
  filled->setText(QStringLiteral("13800138000"));
  filled->setClearButtonMode(TextField::ViewMode::Always);
  box.addSubview(filled);

  auto *secure = new TextField(QRectF(kMargin, 98, width, 34));
  secure->setBorderStyle(TextField::BorderStyle::Bezel);
  secure->setSecureTextEntry(true);
  secure->setText(QStringLiteral("password"));
  box.addSubview(secure);

  auto *text = new TextView(QRectF(kMargin, 142, width, 70));
  text->setText(QStringLiteral("多行输入：评价内容、备注……\nA text view takes several lines."));
  text->setBorderColor(QColor(0xCC, 0xCC, 0xCC));
  text->setBorderWidth(1);
  text->setCornerRadius(4);
  box.addSubview(text);
  return 222;
}

double images(View &box) {
  const struct {
    ImageView::ContentMode mode;
    const char *caption;
  } samples[] = {
      {ImageView::ContentMode::ScaleToFill, "fill"},
      {ImageView::ContentMode::ScaleAspectFit, "fit"},
      {ImageView::ContentMode::Center, "centre"},
  };
  const double side = 60;
  double x = kMargin;
  for (const auto &sample : samples) {
    auto *image = new ImageView(QRectF(x, 10, side, side));
    image->setImage(Image::named(QStringLiteral("GuidePage1")));
    image->setContentMode(sample.mode);
    image->setBackgroundColor(kTitleBand);
    box.addSubview(image);
    makeLabel(box, QRectF(x, 72, side, 16), QString::fromLatin1(sample.caption), 11)
        ->setTextAlignment(Qt::AlignCenter);
    x += side + 15;
  }
  return 98;
}

double layers(View &box) {
  auto *rounded = new View(QRectF(kMargin, 10, 90, 60));
  rounded->setBackgroundColor(Qt::white);
  rounded->setCornerRadius(8);
  rounded->setShadowOpacity(0.4);
  rounded->setShadowOffset(QPointF(0, 2));
  box.addSubview(rounded);

  auto *bordered = new View(QRectF(kMargin + 110, 10, 90, 60));
  bordered->setBorderColor(kOrange);
  bordered->setBorderWidth(2);
  bordered->setCornerRadius(30);
  box.addSubview(bordered);

  auto *faded = new View(QRectF(kMargin + 220, 10, 60, 60));
  faded->setBackgroundColor(kOrange);
  faded->setAlpha(0.4);
  box.addSubview(faded);
  return 84;
}

// Months and days, as the forms' date sheets show them.
class DateWheels : public QObject, public PickerWheelDataSource, public PickerWheelDelegate {
 public:
  using QObject::QObject;
  int numberOfComponentsInPickerView(PickerWheel &) override { return 2; }
  int pickerView_numberOfRowsInComponent(PickerWheel &, int component) override {
    return component == 0 ? 12 : 31;
  }
  QString pickerView_titleForRow_forComponent(PickerWheel &, int row, int component) override {
    return component == 0 ? QStringLiteral("%1月").arg(row + 1) : QStringLiteral("%1日").arg(row + 1);
  }
};

double pickers(View &box) {
  auto *picker = new PickerWheel(QRectF(0, 0, box.bounds().width(), PickerWheel::kDefaultHeight));
  auto *wheels = new DateWheels(picker);
  picker->setDataSource(wheels);
  picker->setDelegate(wheels);
  picker->setShowsSelectionIndicator(true);
  box.addSubview(picker);
  picker->selectRow_inComponent_animated(11, 0, false);
  picker->selectRow_inComponent_animated(13, 1, false);
  return PickerWheel::kDefaultHeight;
}

double switches(View &box) {
  auto *off = new Switch(QRectF(kMargin, 10, 0, 0));
  box.addSubview(off);
  auto *on = new Switch(QRectF(kMargin + 66, 10, 0, 0));
  on->setOn(true);
  box.addSubview(on);
  auto *tinted = new Switch(QRectF(kMargin + 132, 10, 0, 0));
  tinted->setOnTintColor(kOrange);
  tinted->setOn(true);
  box.addSubview(tinted);

  auto *segments = new SegmentedControl(
      {QStringLiteral("全部"), QStringLiteral("好评"), QStringLiteral("中评"), QStringLiteral("差评")});
  segments->setFrame(QRectF(kMargin, 52, innerWidth(box), segments->frame().height()));
  segments->setSelectedSegmentIndex(1);
  box.addSubview(segments);

  auto *dots = new View(QRectF(kMargin, 92, innerWidth(box), 37));
  dots->setBackgroundColor(QColor(0x33, 0x33, 0x33));
  dots->setCornerRadius(4);
  auto *pages = new PageControl(QRectF(0, 0, innerWidth(box), 37));
  pages->setNumberOfPages(5);
  pages->setCurrentPage(2);
  dots->addSubview(pages);
  box.addSubview(dots);
  return 139;
}

double strips(View &box) {
  const QStringList tiers = {QStringLiteral("46元"),  QStringLiteral("66元"),  QStringLiteral("96元"),
                             QStringLiteral("136元"), QStringLiteral("186元"), QStringLiteral("296元")};
  auto *withArrow = new NavTabStrip(QRectF(0, 0, box.bounds().width(), 42), true);
  withArrow->setBackgroundColor(Qt::white);
  withArrow->setItemTitles(tiers);
  withArrow->setCurrentItemIndex(1);
  box.addSubview(withArrow);
  auto *plain = new NavTabStrip(QRectF(0, 50, box.bounds().width(), 33), false);
  plain->setBackgroundColor(Qt::white);
  plain->setLineColor(Qt::transparent);
  plain->setItemTitles(tiers.mid(0, 4));
  box.addSubview(plain);

  const ButtonLooks::Look looks[] = {ButtonLooks::Look::Default, ButtonLooks::Look::Success,
                                     ButtonLooks::Look::Cancel, ButtonLooks::Look::Danger};
  const QString titles[] = {QStringLiteral("默认"), QStringLiteral("成功"), QStringLiteral("取消"),
                            QStringLiteral("危险")};
  const double width = (innerWidth(box) - 3 * 8) / 4;
  for (int i = 0; i < 4; ++i) {
    auto *button = new Button(QRectF(kMargin + i * (width + 8), 95, width, 36));
    button->setTitle(titles[i]);
    ButtonLooks::apply(*button, looks[i]);
    box.addSubview(button);
  }
  return 141;
}

double searchBars(View &box) {
  auto *idle = new SearchBar(QRectF(0, 0, box.bounds().width(), 44));
  idle->setPlaceholder(QStringLiteral("请输入搜索关键字"));
  box.addSubview(idle);
  auto *withCancel = new SearchBar(QRectF(0, 54, box.bounds().width(), 44));
  withCancel->setText(QStringLiteral("iPhone"));
  withCancel->setBarTintColor(kOrange);
  withCancel->setShowsCancelButton(true);
  box.addSubview(withCancel);
  return 108;
}

// Icon tiles, four to a row, as the home page's module grid lays them out.
class SampleTiles : public QObject, public CollectionViewDataSource, public CollectionViewDelegate {
 public:
  using QObject::QObject;
  int collectionView_numberOfItemsInSection(CollectionView &, int) override { return 6; }
  CollectionViewCell *collectionView_cellForItemAtIndexPath(CollectionView &view,
                                                            const IndexPath &indexPath) override {
    CollectionViewCell *cell =
        view.dequeueReusableCellWithReuseIdentifier_forIndexPath(QStringLiteral("tile"), indexPath);
    auto *title = qobject_cast<Label *>(viewWithTag(cell->contentView(), kTitleTag));
    if (title == nullptr) {
      auto *icon = new ImageView(QRectF(20, 6, 30, 30));
      icon->setImage(Image::named(QStringLiteral("icon_navbar_Diamond")));
      icon->setContentMode(ImageView::ContentMode::ScaleAspectFit);
      cell->contentView()->addSubview(icon);
      title = new Label(QRectF(0, 40, 70, 18));
      title->setTag(kTitleTag);
      title->setFont(Font::systemFont(12));
      title->setTextAlignment(Qt::AlignCenter);
      cell->contentView()->addSubview(title);
    }
    title->setText(QStringLiteral("模块 %1").arg(indexPath.item() + 1));
    return cell;
  }

 private:
  static constexpr int kTitleTag = 7;
};

double collections(View &box) {
  auto layout = std::make_unique<CollectionViewFlowLayout>();
  layout->setItemSize(QSizeF(70, 60));
  layout->setSectionInset(EdgeInsets{10, kMargin, 10, kMargin});
  auto *grid = new CollectionView(QRectF(0, 0, box.bounds().width(), 150), std::move(layout));
  grid->registerClass_forCellWithReuseIdentifier([] { return new CollectionViewCell(); },
                                                 QStringLiteral("tile"));
  auto *tiles = new SampleTiles(grid);
  grid->setDataSource(tiles);
  grid->setDelegate(tiles);
  grid->setBackgroundColor(Qt::white);
  box.addSubview(grid);
  grid->reloadData();
  return 150;
}

// Spinners, and a list pulled down while it refreshes, its end reached.
double refreshing(View &box) {
  auto *gray = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray);
  gray->setFrame(QRectF(kMargin, 10, 20, 20));
  box.addSubview(gray);
  gray->startAnimating();
  auto *dark = new View(QRectF(kMargin + 40, 0, 57, 57));
  dark->setBackgroundColor(QColor(0, 0, 0, 180));
  dark->setCornerRadius(8);
  auto *large = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge);
  large->setFrame(QRectF(10, 10, 37, 37));
  dark->addSubview(large);
  large->startAnimating();
  box.addSubview(dark);

  const double listHeight = 200;
  auto *list = new ScrollView(QRectF(0, 67, box.bounds().width(), listHeight));
  list->setBackgroundColor(QColor(0xF8, 0xF8, 0xF8));
  for (int row = 0; row < 2; ++row) {
    auto *line = new Label(QRectF(kMargin, row * 44, innerWidth(box), 44));
    line->setText(QStringLiteral("第 %1 条").arg(row + 1));
    list->addSubview(line);
  }
  list->setContentSize(QSizeF(box.bounds().width(), 88));
  RefreshHeader *header = RefreshHeader::attach(list, list, [] {});
  RefreshFooter *footer = RefreshFooter::attach(list, list, [] {});
  footer->endRefreshingWithNoMoreData();
  header->beginRefreshing();
  box.addSubview(list);
  return 67 + listHeight;
}

// Two sections in the three cell styles, with the accessories the screens use.
class SampleRows : public QObject, public TableViewDataSource, public TableViewDelegate {
 public:
  using QObject::QObject;
  int numberOfSectionsInTableView(TableView &) override { return 2; }
  int tableView_numberOfRowsInSection(TableView &, int section) override { return section == 0 ? 3 : 2; }
  TableViewCell *tableView_cellForRowAtIndexPath(TableView &table, const IndexPath &indexPath) override {
    const TableViewCellStyle styles[] = {TableViewCellStyle::Default, TableViewCellStyle::Value1,
                                         TableViewCellStyle::Subtitle};
    const TableViewCellStyle style = styles[(indexPath.section() * 3 + indexPath.row()) % 3];
    const QString identifier = QStringLiteral("style%1").arg(static_cast<int>(style));
    TableViewCell *cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (cell == nullptr) cell = new TableViewCell(style, identifier);
    cell->textLabel()->setText(
        QStringLiteral("第 %1 组 第 %2 行").arg(indexPath.section() + 1).arg(indexPath.row() + 1));
    if (cell->detailTextLabel() != nullptr) cell->detailTextLabel()->setText(QStringLiteral("详细信息"));
    cell->imageView()->setImage(Image::named(QStringLiteral("icon_navbar_home")));
    const TableViewCellAccessoryType accessories[] = {TableViewCellAccessoryType::DisclosureIndicator,
                                                      TableViewCellAccessoryType::Checkmark,
                                                      TableViewCellAccessoryType::None};
    cell->setAccessoryType(accessories[indexPath.row() % 3]);
    return cell;
  }
  double tableView_heightForHeaderInSection(TableView &, int) override { return 24; }
  View *tableView_viewForHeaderInSection(TableView &table, int section) override {
    auto *header = new Label(QRectF(0, 0, table.bounds().width(), 24));
    header->setBackgroundColor(QColor(0xF0, 0xEF, 0xF5));
    header->setFont(Font::systemFont(12));
    header->setTextColor(Qt::gray);
    header->setText(QStringLiteral("   分组 %1").arg(section + 1));
    return header;
  }
};

double tables(View &box) {
  const double height = 2 * 24 + 5 * TableView::kDefaultRowHeight;
  auto *table = new TableView(QRectF(0, 0, box.bounds().width(), height), TableViewStyle::Plain);
  auto *rows = new SampleRows(table);
  table->setDataSource(rows);
  table->setDelegate(rows);
  table->setScrollEnabled(false);
  box.addSubview(table);
  table->reloadData();
  table->selectRowAtIndexPath_animated_scrollPosition(IndexPath::indexPathForRow_inSection(1, 1), false,
                                                      TableViewScrollPosition::None);
  return height;
}

// Cards scaled, turned and faded; the buttons run a sheet's unfolding
// animation and a flip transition, as the screens do.
View *makeCard(View &box, const QRectF &frame, const QColor &color, const QString &text) {
  auto *card = new View(frame);
  card->setBackgroundColor(color);
  card->setCornerRadius(6);
  auto *caption = new Label(QRectF(QPointF(0, 0), frame.size()));
  caption->setText(text);
  caption->setTextColor(Qt::white);
  caption->setFont(Font::boldSystemFont(13));
  caption->setTextAlignment(Qt::AlignCenter);
  card->addSubview(caption);
  box.addSubview(card);
  return card;
}

Button *makeLookButton(View &box, const QRectF &frame, const QString &title) {
  auto *button = new Button(frame);
  button->setTitle(title);
  ButtonLooks::apply(*button, ButtonLooks::Look::Default);
  box.addSubview(button);
  return button;
}

double motion(View &box) {
  const double step = innerWidth(box) / 4;
  const QSizeF size(step - 10, 50);
  const QColor blue(0x2E, 0x86, 0xDE);
  makeCard(box, QRectF(QPointF(kMargin, 15), size), blue, QStringLiteral("原样"));
  makeCard(box, QRectF(QPointF(kMargin + step, 15), size), blue, QStringLiteral("缩小"))
      ->setTransform(Transform::makeScale(0.7, 0.7));
  makeCard(box, QRectF(QPointF(kMargin + 2 * step, 15), size), blue, QStringLiteral("旋转"))
      ->setTransform(Transform::makeRotation(-0.3));
  makeCard(box, QRectF(QPointF(kMargin + 3 * step, 15), size), blue, QStringLiteral("半透明"))->setAlpha(0.4);

  View *sheet =
      makeCard(box, QRectF(kMargin + step, 85, 2 * step - 10, 50), kOrange, QStringLiteral("弹出的面板"));
  Button *unfold = makeLookButton(box, QRectF(kMargin, 150, 2 * step - 10, 34), QStringLiteral("展开动画"));
  const QPointer<View> sheetRef(sheet);
  unfold->addTarget(
      Button::Event::TouchUpInside,
      [sheetRef] {
        if (sheetRef == nullptr) return;
        sheetRef->setTransform(Transform::makeScale(1, 0));
        sheetRef->setAlpha(0);
        View::animateWithDuration_animations(0.35, [sheetRef] {
          sheetRef->setTransform(Transform::identity());
          sheetRef->setAlpha(1);
        });
      },
      sheet);
  Button *flip =
      makeLookButton(box, QRectF(kMargin + 2 * step, 150, 2 * step - 10, 34), QStringLiteral("翻转过渡"));
  flip->addTarget(
      Button::Event::TouchUpInside,
      [sheetRef] {
        if (sheetRef == nullptr) return;
        Transition::add(*sheetRef,
                        Transition{Transition::Type::FlipFromLeft, Transition::Subtype::FromLeft, 0.5});
        const bool orange = sheetRef->backgroundColor() == kOrange;
        sheetRef->setBackgroundColor(orange ? QColor(0x27, 0xAE, 0x60) : kOrange);
      },
      sheet);
  return 200;
}

// The photo album's picture chooser, opened over the gallery.
double imagePicker(View &box) {
  Button *open = makeLookButton(box, QRectF(kMargin, 10, innerWidth(box), 44), QStringLiteral("打开相册"));
  open->addTarget(
      Button::Event::TouchUpInside,
      [] {
        if (ViewController *root = ViewController::rootViewController()) {
          root->presentViewController_animated_completion(new ImagePickerController(root), true);
        }
      },
      open);
  return 64;
}

}  // namespace

ControlGallery::ControlGallery(QObject *parent) : ViewController(parent) { setTitle(QStringLiteral("控件")); }

namespace {

std::vector<ControlGallery::Section> &gallerySections() {
  static std::vector<ControlGallery::Section> all = {
      {QStringLiteral("Label"), labels},
      {QStringLiteral("Button"), buttons},
      {QStringLiteral("TextField · TextView"), textInput},
      {QStringLiteral("ImageView"), images},
      {QStringLiteral("Layer"), layers},
      {QStringLiteral("PickerWheel"), pickers},
      {QStringLiteral("Switch · SegmentedControl · PageControl"), switches},
      {QStringLiteral("NavTabStrip · ButtonLooks"), strips},
      {QStringLiteral("SearchBar"), searchBars},
      {QStringLiteral("TableView"), tables},
      {QStringLiteral("CollectionView"), collections},
      {QStringLiteral("ActivityIndicator · RefreshHeader · RefreshFooter"), refreshing},
      {QStringLiteral("Transform · Animation · Transition"), motion},
      {QStringLiteral("ImagePickerController"), imagePicker},
  };
  return all;
}

}  // namespace

const std::vector<ControlGallery::Section> &ControlGallery::sections() { return gallerySections(); }

void ControlGallery::addSection(Section section) { gallerySections().push_back(std::move(section)); }

void ControlGallery::loadView() {
  const QSizeF screen = ApplicationWindow::screenSize();
  auto *root = new View(QRectF(QPointF(0, 0), screen));
  root->setBackgroundColor(Qt::white);
  setView(root);

  scrollView_ = new ScrollView(QRectF(QPointF(0, 0), screen));
  root->addSubview(scrollView_);
  double y = 0;
  for (const Section &section : sections()) {
    auto *title = new Label(QRectF(0, y, screen.width(), kTitleHeight));
    title->setBackgroundColor(kTitleBand);
    title->setText(QStringLiteral("   ") + section.title);
    title->setFont(Font::boldSystemFont(13));
    scrollView_->addSubview(title);
    y += kTitleHeight;

    auto *box = new View(QRectF(0, y, screen.width(), 0));
    const double height = section.build(*box);
    box->setFrame(QRectF(0, y, screen.width(), height));
    scrollView_->addSubview(box);
    y += height;
  }
  scrollView_->setContentSize(QSizeF(screen.width(), y));
}
