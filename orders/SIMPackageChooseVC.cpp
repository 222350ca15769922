/*
 * Shows package dictionaries as one text row each and hands a tapped package back to the caller.
 * loadView builds the title bar and a table that uses this screen as both data source and
 * delegate. Each row is a SIMPackageChooseCell filled from rowText. A selection runs the handler
 * once, then leaves through backAction unless the handler destroyed the screen.
 */
#include "orders/SIMPackageChooseVC.h"

#include <QPainter>
#include <QPointer>

#include "platform/Log.h"
#include "platform/ui/ApplicationWindow.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "protocol/ReplyValues.h"
#include "tools/ComponentsFactory.h"
#include "tools/ScreenFrame.h"
#include "tools/TitleBar.h"

namespace {

// The reuse identifier the cells are made with, so dequeueReusableCellWithIdentifier hands them
// back under the same name.
const char *const kSIMPackageCellId = "SIMPackageCell";

// A row on the stretched box picture, the pressed picture while touched or
// selected.
class SIMPackageChooseCell : public TableViewCell {
 public:
  SIMPackageChooseCell()
      : TableViewCell(TableViewCellStyle::Default, QString::fromLatin1(kSIMPackageCellId)) {
    setBackgroundColor(Qt::transparent);
    // The built-in selection highlight is off because paintEvent draws the pressed picture
    // instead.
    setSelectionStyle(TableViewCellSelectionStyle::None);
    Label *label = textLabel();
    label->setFont(Font::systemFont(14));
    label->setTextColor(ComponentsFactory::createColorByHex(QStringLiteral("#333333")));
    label->setNumberOfLines(0);
    label->setAdjustsFontSizeToFitWidth(true);
  }

 protected:
  // The painter is scoped so that it ends before the base class paints its content on the same
  // widget.
  void paintEvent(QPaintEvent *event) override {
    {
      QPainter painter(this);
      const bool pressed = isHighlighted() || isSelected();
      const Image box = Image::named(pressed ? QStringLiteral("bg_content_select_hover")
                                             : QStringLiteral("bg_content_select_n"));
      // Stretches at the picture's middle point: a 20 by 40 picture stretches at (10, 20).
      box.stretchable(static_cast<int>(box.size().width() / 2), static_cast<int>(box.size().height() / 2))
          .draw(painter, rect());
    }
    TableViewCell::paintEvent(event);
  }
};

// Reads one field as text through ReplyValues::textOf, whatever type the reply gave it.
QString simPackageText(const QVariantMap &package, const char *key) {
  return ReplyValues::textOf(package.value(QLatin1String(key)));
}

}  // namespace

SIMPackageChooseVC::SIMPackageChooseVC(QObject *parent) : PushedScreen(parent) {}

SIMPackageChooseVC::~SIMPackageChooseVC() = default;

void SIMPackageChooseVC::setDataSources(const QVariantList &packages) {
  dataSources_ = packages;
  // Before loadView there is no table yet, and the table picks up the list when it is first asked
  // for rows.
  if (tableView_ != nullptr) tableView_->reloadData();
}

QString SIMPackageChooseVC::rowText(const QVariantMap &package) {
  // For example, name A, voice 100, flow 2G and message 50 give "A,100,2G,50".
  return QStringLiteral("%1,%2,%3,%4")
      .arg(simPackageText(package, "packageName"), simPackageText(package, "packageInlandVoice"),
           simPackageText(package, "packageInlandFlow"), simPackageText(package, "packageInlandMessage"));
}

void SIMPackageChooseVC::loadView() {
  const QSizeF screen = QSizeF(ApplicationWindow::screenSize());
  View *root = newScreenRoot();
  setView(root);

  titleBar_ = addTitleBar(root, this, QStringLiteral("选择套餐"), true, false, 1);

  const double top = kTitleBarBottom;
  tableView_ = new TableView(QRectF(0, top, screen.width(), screen.height() - top), TableViewStyle::Plain);
  tableView_->setBackgroundColor(ComponentsFactory::createColorByHex(QStringLiteral("#eeeeee")));
  tableView_->setSeparatorStyle(TableViewSeparatorStyle::None);
  // No empty rows after the last package.
  tableView_->setTableFooterView(new View(QRectF()));
  tableView_->setDataSource(this);
  tableView_->setDelegate(this);
  root->addSubview(tableView_);
}

int SIMPackageChooseVC::tableView_numberOfRowsInSection(TableView & /*tableView*/, int /*section*/) {
  return static_cast<int>(dataSources_.size());
}

TableViewCell *SIMPackageChooseVC::tableView_cellForRowAtIndexPath(TableView &tableView,
                                                                   const IndexPath &indexPath) {
  TableViewCell *cell = tableView.dequeueReusableCellWithIdentifier(QString::fromLatin1(kSIMPackageCellId));
  if (cell == nullptr) cell = new SIMPackageChooseCell();
  // An out-of-range row gives an empty map through value() rather than failing.
  cell->textLabel()->setText(rowText(dataSources_.value(indexPath.row()).toMap()));
  return cell;
}

void SIMPackageChooseVC::tableView_didSelectRowAtIndexPath(TableView & /*tableView*/,
                                                           const IndexPath &indexPath) {
  // The pop is animated: a second tap meanwhile chooses nothing more.
  if (chosen_ || indexPath.row() < 0 || indexPath.row() >= dataSources_.size()) return;
  // Set before the handler runs so that any later tap returns early; it is never cleared, so each
  // screen picks once.
  chosen_ = true;
  const QVariantMap package = dataSources_.at(indexPath.row()).toMap();
  // The package stays with the detail page, never in the log.
  Log::info(QStringLiteral("SIM package chosen"));
  // The copy keeps the callable alive even if running it replaces handler_ or deletes this screen.
  const std::function<void(const QVariantMap &)> handler = handler_;
  // The QPointer goes null if the handler deletes the screen, so backAction is never called on a
  // dead object.
  QPointer<SIMPackageChooseVC> self(this);
  if (handler) handler(package);
  if (self.isNull()) return;
  backAction();
}
