/*
 * Builds the contract share page from the link's key/value pairs. viewDidLoad parses the heyuelist
 * JSON into rebate rows. layoutContent then draws either a fixed card or a strip that scrolls
 * sideways, and adds the tips note below. Every text shown or shared passes through value(), which
 * turns a missing, map or list entry into empty text. Created views are held in QPointer members,
 * so the accessors return null for a view that has since been destroyed.
 */
#include "catalog/ContractVC.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "protocol/ReplyValues.h"
#include "shell/AppDelegate.h"
#include "tools/ComponentsFactory.h"

namespace {

// A JSON member's value as the table shows it: text and numbers as they
// read; nothing for null, arrays and objects.
QString contractCellText(const QJsonValue &value) {
  if (value.isString()) return value.toString();
  if (value.isDouble() || value.isBool()) return ReplyValues::textOf(value.toVariant());
  return {};
}

Label *contractLabel(const QRectF &frame, const QString &text) {
  auto *label = new Label(frame);
  label->setText(text);
  label->setTextColor(Qt::white);
  label->setBackgroundColor(Qt::transparent);
  return label;
}

Label *contractCardCell(const QRectF &frame, const QString &text, const QString &background,
                        double fontSize) {
  Label *label = contractLabel(frame, text);
  // A size of 0 keeps the label's default font. The value cells pass 0; the headings and header
  // pass 17.
  if (fontSize > 0) label->setFont(Font::systemFont(fontSize));
  label->setTextAlignment(Qt::AlignCenter);
  label->setBackgroundColor(ComponentsFactory::createColorByHex(background));
  return label;
}

ImageView *contractImage(const QRectF &frame, const QString &name) {
  auto *image = new ImageView(frame);
  image->setImage(Image::named(name));
  return image;
}

}  // namespace

ContractVC::ContractVC(QObject *parent) : SharePage(parent) {}

ContractVC::~ContractVC() = default;

QList<ContractVC::RebateRow> ContractVC::rebateRows(const QString &heyueList) {
  QList<RebateRow> rows;
  // Text that does not parse gives a null document, which is not an array, so no rows are
  // returned.
  const QJsonDocument document = QJsonDocument::fromJson(heyueList.toUtf8());
  if (!document.isArray()) return rows;
  const QJsonArray entries = document.array();
  for (const QJsonValue &entry : entries) {
    // Non-objects and empty objects are skipped. For example, [{"100":"5"}, 3, {}] gives the
    // single row ("100", "5").
    if (!entry.isObject() || entry.toObject().isEmpty()) continue;
    const QJsonObject object = entry.toObject();
    // Each entry has one member; of more, the first in key order is shown.
    const auto member = object.constBegin();
    rows.append({member.key(), contractCellText(member.value())});
  }
  return rows;
}

View *ContractVC::card() const { return card_; }

Label *ContractVC::cardHeader() const { return cardHeader_; }

QList<Label *> ContractVC::packageCells() const {
  QList<Label *> cells;
  // data() is null for a cell that is already gone, so the list keeps its length but may hold
  // nullptr entries.
  for (const QPointer<Label> &cell : packageCells_) cells.append(cell.data());
  return cells;
}

QList<Label *> ContractVC::rebateCells() const {
  QList<Label *> cells;
  for (const QPointer<Label> &cell : rebateCells_) cells.append(cell.data());
  return cells;
}

Label *ContractVC::stripIdLabel() const { return stripIdLabel_; }

ScrollView *ContractVC::strip() const { return strip_; }

QList<View *> ContractVC::stripColumns() const {
  QList<View *> columns;
  for (const QPointer<View> &column : stripColumns_) columns.append(column.data());
  return columns;
}

Label *ContractVC::note() const { return note_; }

QString ContractVC::value(const char *key) const {
  const QVariant value = myDic_.value(QString::fromLatin1(key));
  // A map or list gives empty text rather than a serialised form, just as a missing key does.
  if (ReplyValues::isNothing(value) || ReplyValues::isMap(value) || ReplyValues::isList(value)) return {};
  return ReplyValues::textOf(value);
}

void ContractVC::viewDidLoad() {
  const QString heyueList = value("heyuelist");
  // The rows are parsed before SharePage::viewDidLoad runs, so they are ready for any layout that
  // the base call starts.
  moneyData_ = rebateRows(heyueList);
  // The list comes from the link, from any application and of any length: only its size is logged.
  Log::info(QStringLiteral("contract share: heyuelist of %1 characters, %2 rows")
                .arg(heyueList.size())
                .arg(moneyData_.size()));
  SharePage::viewDidLoad();
}

void ContractVC::layoutContent(ScrollView *scroll) {
  // Exactly five rows still use the card; six switch to the strip. Zero rows take the card path
  // and show only the headings.
  if (moneyData_.size() <= kCardMaxRows) {
    layoutCard(scroll);
  } else {
    layoutStrip(scroll);
  }
  // A link without "tips" shows the star alone.
  const double width = AppDelegate::sharePhoneWidth();
  // The note sits at y 210, ten points below the card's bottom edge (30 + 170).
  note_ = contractLabel(QRectF(10, 210, width - 20, 40), QStringLiteral("*") + value("tips"));
  note_->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  scroll->addSubview(note_);
}

void ContractVC::layoutCard(ScrollView *scroll) {
  const double cardWidth = AppDelegate::sharePhoneWidth() - 20;
  // The heading column takes a sixth of the card and the value columns share the rest. For a
  // 355-wide card, the heading is about 59.17 wide, and with four rows each column is (355 −
  // 59.17) / 4 ≈ 73.96.
  const double headingWidth = cardWidth / 6;
  card_ = new View(QRectF(10, 30, cardWidth, 170));
  card_->setCornerRadius(10);
  card_->setBorderWidth(1);
  card_->setBorderColor(Qt::transparent);
  card_->setShadowColor(Qt::black);
  card_->setShadowOffset(QPointF(0, 5));
  card_->setShadowOpacity(0.5);
  scroll->addSubview(card_);

  // A link without "userid" shows the label alone.
  cardHeader_ = contractCardCell(QRectF(0, 0, cardWidth, 50), QStringLiteral("ID:") + value("userid"),
                                 QStringLiteral("#2badeb"), 17);
  card_->addSubview(cardHeader_);
  // Heading cells are headingWidth + 1 wide, so they end exactly where the first value column
  // starts.
  card_->addSubview(contractCardCell(QRectF(0, 50, headingWidth + 1, 62), QStringLiteral("套餐"),
                                     QStringLiteral("#1a9fde"), 17));
  card_->addSubview(contractCardCell(QRectF(0, 110, headingWidth + 1, 60), QStringLiteral("返利"),
                                     QStringLiteral("#1a9fde"), 17));

  const qsizetype count = moneyData_.size();
  // With no rows there are no columns, and returning here also avoids dividing by zero.
  if (count == 0) return;
  const double columnWidth = (cardWidth - headingWidth) / double(count);
  for (qsizetype i = 0; i < count; ++i) {
    const double x = double(i) * columnWidth + 1 + headingWidth;
    // Even and odd columns alternate between two blues, so neighbouring columns can be told apart.
    const QString colour = i % 2 == 0 ? QStringLiteral("#1794cf") : QStringLiteral("#1a9fde");
    Label *package = contractCardCell(QRectF(x, 50, columnWidth, 60), moneyData_[i].package, colour, 0);
    Label *rebate = contractCardCell(QRectF(x, 110, columnWidth, 60), moneyData_[i].rebate, colour, 0);
    card_->addSubview(package);
    card_->addSubview(rebate);
    // The cells are kept in column order so that packageCells() and rebateCells() return them that
    // way.
    packageCells_.append(package);
    rebateCells_.append(rebate);
  }
}

void ContractVC::layoutStrip(ScrollView *scroll) {
  const double width = AppDelegate::sharePhoneWidth();
  // Strip columns are always a sixth of the width minus margins, whatever the row count. Extra
  // rows scroll instead of shrinking.
  const double columnWidth = (width - 20) / 6;
  stripIdLabel_ = contractLabel(QRectF(width / 2 - 50, 20, 100, 40), QStringLiteral("ID:") + value("userid"));
  stripIdLabel_->setFont(Font::systemFont(16));
  stripIdLabel_->setTextAlignment(Qt::AlignCenter);
  scroll->addSubview(stripIdLabel_);
  scroll->addSubview(contractImage(QRectF(width / 2 - 70, 25, 30, 30), QStringLiteral("share_icon_ID")));
  auto *rule = new View(QRectF(10, 55, width - 20, 1));
  rule->setBackgroundColor(Qt::white);
  scroll->addSubview(rule);
  scroll->addSubview(contractLabel(QRectF(10, 100, columnWidth, 100), QStringLiteral("套餐")));
  scroll->addSubview(contractLabel(QRectF(10, 140, columnWidth, 100), QStringLiteral("返利")));

  const qsizetype count = moneyData_.size();
  strip_ = new ScrollView(QRectF(60, 70, width - 40, 156));
  strip_->setShowsHorizontalScrollIndicator(false);
  // The content width holds one column per row plus one more, and a 10-point margin. At width 375
  // with eight rows, that is 9 × 59.17 + 10 = 542.5.
  strip_->setContentSize(QSizeF(double(count + 1) * columnWidth + 10, 150));
  strip_->setBackgroundColor(Qt::transparent);
  scroll->addSubview(strip_);
  for (qsizetype i = 0; i < count; ++i) {
    auto *column = new View(QRectF(double(i) * columnWidth + 1, 0, columnWidth, 150));
    column->setBackgroundColor(Qt::transparent);
    // Each column's badge is named by its position counting from 1: share_1, share_2, and so on.
    column->addSubview(contractImage(QRectF(10, 10, 20, 20), QStringLiteral("share_%1").arg(i + 1)));
    column->addSubview(contractImage(QRectF(1, 60, 1, 90), QStringLiteral("line_s")));
    column->addSubview(contractImage(QRectF(5, 70, 20, 20), QStringLiteral("share_money_symbol")));
    column->addSubview(contractImage(QRectF(5, 110, 20, 20), QStringLiteral("share_money_symbol")));
    Label *package = contractLabel(QRectF(25, 65, 30, 30), moneyData_[i].package);
    package->setFont(Font::systemFont(14));
    column->addSubview(package);
    Label *rebate = contractLabel(QRectF(25, 105, 30, 30), moneyData_[i].rebate);
    rebate->setFont(Font::systemFont(14));
    column->addSubview(rebate);
    strip_->addSubview(column);
    stripColumns_.append(column);
  }
}

ShareContent ContractVC::shareContent() const {
  ShareContent content;
  // Both name and desc are always joined by a comma, so a missing one leaves an empty part beside
  // it.
  const QString text = QStringLiteral("%1,%2").arg(value("name"), value("desc"));
  content.content = text;
  content.defaultContent = text;
  content.title = value("name");
  content.url = value("shareurl");
  content.description = value("desc");
  return content;
}

// The img entry goes to webPictureAddress as the raw QVariant, not through value(), so it keeps
// whatever type it arrived with.
QString ContractVC::imageAddress() const { return webPictureAddress(myDic_.value(QStringLiteral("img"))); }
