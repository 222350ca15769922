#include "platform/ui/TableViewCell.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {
const QColor kSelectedBackground(0xd9, 0xd9, 0xd9);
const QColor kDetailTextColor(0x8e, 0x8e, 0x93);
const QColor kChevronColor(0xc7, 0xc7, 0xcc);
const QColor kTintColor(0x00, 0x7a, 0xff);
constexpr double kMargin = 15;
// Between the content and the accessory, and between text and detail.
constexpr double kGap = 10;
constexpr double kTextFontSize = 17;
constexpr double kSubtitleFontSize = 12;
constexpr QSizeF kChevronSize(8, 13);
constexpr QSizeF kCheckmarkSize(14, 11);
constexpr QSizeF kDetailButtonSize(22, 22);
constexpr int kDeselectMs = 300;
constexpr int kFadeMs = 250;

double lineHeight(const Label *label) { return std::ceil(QFontMetricsF(label->font()).height()); }
}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : View(QRectF(0, 0, 320, 44), parent),
      style_(style),
      reuseIdentifier_(reuseIdentifier),
      contentView_(new View(bounds(), this)) {
  setBackgroundColor(Qt::white);
}

Label *TableViewCell::textLabel() {
  if (textLabel_ == nullptr) {
    textLabel_ = new Label(contentView_);
    textLabel_->setFont(Font::systemFont(kTextFontSize));
    layoutIfNeeded();
  }
  return textLabel_;
}

Label *TableViewCell::detailTextLabel() {
  if (style_ == TableViewCellStyle::Default) return nullptr;
  if (detailTextLabel_ == nullptr) {
    detailTextLabel_ = new Label(contentView_);
    detailTextLabel_->setTextColor(kDetailTextColor);
    if (style_ == TableViewCellStyle::Value1) {
      detailTextLabel_->setFont(Font::systemFont(kTextFontSize));
      detailTextLabel_->setTextAlignment(Qt::AlignRight);
    } else {
      detailTextLabel_->setFont(Font::systemFont(kSubtitleFontSize));
    }
    layoutIfNeeded();
  }
  return detailTextLabel_;
}

ImageView *TableViewCell::imageView() {
  if (imageView_ == nullptr) {
    imageView_ = new ImageView(contentView_);
    imageView_->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    imageView_->setHighlighted(selected_ || highlighted_);
    layoutIfNeeded();
  }
  return imageView_;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
  accessoryType_ = type;
  layoutIfNeeded();
  update();
}

void TableViewCell::setAccessoryView(View *view) {
  if (view == accessoryView_) return;
  if (accessoryView_ != nullptr) {
    accessoryView_->setHidden(true);
    accessoryView_->deleteLater();
  }
  accessoryView_ = view;
  if (view != nullptr) {
    view->setParent(this);
    view->setHidden(view->hidden());
  }
  layoutIfNeeded();
  update();
}

void TableViewCell::setBackgroundView(View *view) {
  replaceBackground(backgroundView_, view);
  if (selectedBackgroundView_ != nullptr) selectedBackgroundView_->stackUnder(contentView_);
}

void TableViewCell::setSelectedBackgroundView(View *view) {
  replaceBackground(selectedBackgroundView_, view);
  setHighlightLevel(highlightLevel_);
}

void TableViewCell::replaceBackground(QPointer<View> &slot, View *view) {
  if (view == slot) return;
  if (slot != nullptr) {
    slot->setHidden(true);
    slot->deleteLater();
  }
  slot = view;
  if (view == nullptr) return;
  view->setParent(this);
  view->setFrame(QRectF(0, 0, width(), std::max(0.0, height() - separatorThickness())));
  view->stackUnder(contentView_);
  view->setHidden(view->hidden());
}

QRectF TableViewCell::accessoryRect() const {
  QSizeF size;
  if (accessoryView_ != nullptr) {
    size = accessoryView_->frame().size();
  } else {
    switch (accessoryType_) {
      case TableViewCellAccessoryType::None:
        return {};
      case TableViewCellAccessoryType::DisclosureIndicator:
        size = kChevronSize;
        break;
      case TableViewCellAccessoryType::DetailDisclosureButton:
        size = kDetailButtonSize;
        break;
      case TableViewCellAccessoryType::Checkmark:
        size = kCheckmarkSize;
        break;
    }
  }
  const double contentHeight = height() - separatorThickness();
  return {width() - kMargin - size.width(), std::round((contentHeight - size.height()) / 2), size.width(),
          size.height()};
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
  selectionStyle_ = style;
  updateHighlight(false);
}

void TableViewCell::setSelected_animated(bool selected, bool animated) {
  selected_ = selected;
  updateHighlight(animated);
}

void TableViewCell::setHighlighted_animated(bool highlighted, bool animated) {
  highlighted_ = highlighted;
  updateHighlight(animated);
}

void TableViewCell::prepareForReuse() {
  setHighlighted(false);
  setSelected(false);
}

void TableViewCell::updateHighlight(bool animated) {
  if (imageView_ != nullptr) imageView_->setHighlighted(selected_ || highlighted_);
  const double target =
      (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None ? 1.0 : 0.0;
  if (highlightAnimation_ != nullptr) highlightAnimation_->stop();
  if (!animated || ScrollView::animationsInstant() || highlightLevel_ == target) {
    setHighlightLevel(target);
    return;
  }
  if (highlightAnimation_ == nullptr) {
    highlightAnimation_ = new QVariantAnimation(this);
    connect(highlightAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setHighlightLevel(value.toDouble()); });
  }
  highlightAnimation_->setStartValue(highlightLevel_);
  highlightAnimation_->setEndValue(target);
  highlightAnimation_->setDuration(kDeselectMs);
  highlightAnimation_->start();
}

void TableViewCell::setHighlightLevel(double level) {
  highlightLevel_ = level;
  if (selectedBackgroundView_ != nullptr) {
    selectedBackgroundView_->setAlpha(level);
    selectedBackgroundView_->setHidden(level <= 0);
  }
  update();
}

void TableViewCell::fadeIn() {
  stopFade();
  if (ScrollView::animationsInstant()) return;
  if (fadeAnimation_ == nullptr) {
    fadeAnimation_ = new QVariantAnimation(this);
    fadeAnimation_->setStartValue(0.0);
    fadeAnimation_->setEndValue(1.0);
    fadeAnimation_->setDuration(kFadeMs);
    connect(fadeAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setAlpha(value.toDouble()); });
  }
  setAlpha(0);
  fadeAnimation_->start();
}

void TableViewCell::stopFade() {
  if (fadeAnimation_ == nullptr || fadeAnimation_->state() != QAbstractAnimation::Running) return;
  fadeAnimation_->stop();
  setAlpha(1);
}

void TableViewCell::setSeparator(const Separator &separator) {
  if (separator == separator_) return;
  separator_ = separator;
  layoutIfNeeded();
  update();
}

TableViewCell::LayoutInputs TableViewCell::layoutInputs() const {
  LayoutInputs inputs;
  inputs.size = size();
  inputs.separator = separator_;
  inputs.accessoryType = accessoryType_;
  inputs.accessoryView = accessoryView_;
  if (accessoryView_ != nullptr) inputs.accessorySize = accessoryView_->frame().size();
  if (imageView_ != nullptr) inputs.imageSize = imageView_->image().size();
  if (textLabel_ != nullptr) {
    inputs.text = textLabel_->text();
    inputs.textFont = textLabel_->font();
  }
  if (detailTextLabel_ != nullptr) {
    inputs.detail = detailTextLabel_->text();
    inputs.detailFont = detailTextLabel_->font();
  }
  return inputs;
}

void TableViewCell::layoutIfNeeded() {
  LayoutInputs inputs = layoutInputs();
  if (everLaidOut_ && inputs == laidOut_) return;
  everLaidOut_ = true;
  laidOut_ = std::move(inputs);
  layoutSubviews();
}

void TableViewCell::layoutSubviews() {
  const double contentHeight = std::max(0.0, height() - separatorThickness());
  const QRectF accessory = accessoryRect();
  const double contentWidth = accessory.isEmpty() ? width() : std::max(0.0, accessory.left() - kGap);
  contentView_->setFrame(QRectF(0, 0, contentWidth, contentHeight));
  for (View *background : {backgroundView_.data(), selectedBackgroundView_.data()}) {
    if (background != nullptr) background->setFrame(QRectF(0, 0, width(), contentHeight));
  }
  if (accessoryView_ != nullptr) accessoryView_->setFrame(accessory);

  double x = kMargin;
  if (imageView_ != nullptr) {
    const QSizeF picture = imageView_->image().size();
    if (picture.isEmpty()) {
      imageView_->setFrame(QRectF());
    } else {
      const QSizeF size = picture.height() > contentHeight
                              ? picture.scaled(QSizeF(picture.width(), contentHeight), Qt::KeepAspectRatio)
                              : picture;
      imageView_->setFrame(
          QRectF(kMargin, std::round((contentHeight - size.height()) / 2), size.width(), size.height()));
      x += size.width() + kMargin;
    }
  }
  // Next to an accessory the gap before it is the margin.
  const double right = contentWidth - (accessory.isEmpty() ? kMargin : 0);
  const double available = std::max(0.0, right - x);
  const bool hasDetail = detailTextLabel_ != nullptr && !detailTextLabel_->text().isEmpty();
  switch (style_) {
    case TableViewCellStyle::Default:
      if (textLabel_ != nullptr) textLabel_->setFrame(QRectF(x, 0, available, contentHeight));
      break;
    case TableViewCellStyle::Value1: {
      double detailWidth = 0;
      if (hasDetail) {
        // The detail keeps its width unless the text needs more than half.
        const double natural =
            std::ceil(Label::textWidth(detailTextLabel_->text(), detailTextLabel_->font()));
        const double textNeeds =
            textLabel_ != nullptr ? std::ceil(Label::textWidth(textLabel_->text(), textLabel_->font())) : 0;
        detailWidth = std::min(natural, std::max(available - textNeeds - kGap, available / 2));
      }
      if (textLabel_ != nullptr) {
        textLabel_->setFrame(
            QRectF(x, 0, std::max(0.0, available - (hasDetail ? detailWidth + kGap : 0)), contentHeight));
      }
      if (detailTextLabel_ != nullptr) {
        detailTextLabel_->setFrame(QRectF(right - detailWidth, 0, detailWidth, contentHeight));
      }
      break;
    }
    case TableViewCellStyle::Subtitle: {
      if (!hasDetail) {
        if (textLabel_ != nullptr) textLabel_->setFrame(QRectF(x, 0, available, contentHeight));
        if (detailTextLabel_ != nullptr) detailTextLabel_->setFrame(QRectF());
        break;
      }
      const double textHeight = textLabel_ != nullptr ? lineHeight(textLabel_) : 0;
      const double detailHeight = lineHeight(detailTextLabel_);
      const double top = std::round((contentHeight - textHeight - detailHeight) / 2);
      if (textLabel_ != nullptr) textLabel_->setFrame(QRectF(x, top, available, textHeight));
      detailTextLabel_->setFrame(QRectF(x, top + textHeight, available, detailHeight));
      break;
    }
  }
}

void TableViewCell::resizeEvent(QResizeEvent *event) {
  View::resizeEvent(event);
  layoutIfNeeded();
}

void TableViewCell::paintEvent(QPaintEvent *) {
  // A text or picture set after the table placed the cell.
  layoutIfNeeded();
  QPainter painter(this);
  paintBackground(painter);
  // A selected background view stands in for the grey.
  if (highlightLevel_ > 0 && selectedBackgroundView_ == nullptr) {
    painter.save();
    painter.setOpacity(painter.opacity() * highlightLevel_);
    painter.fillRect(rect(), kSelectedBackground);
    painter.restore();
  }
  paintAccessory(painter);
  if (separator_.shown) {
    const double left = separator_.leftInset;
    painter.fillRect(QRectF(left, height() - 1, width() - left, 1), separator_.color);
    if (separator_.topLine) painter.fillRect(QRectF(0, 0, width(), 1), separator_.color);
  }
}

void TableViewCell::paintAccessory(QPainter &painter) {
  if (accessoryView_ != nullptr || accessoryType_ == TableViewCellAccessoryType::None) return;
  const QRectF box = accessoryRect();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  switch (accessoryType_) {
    case TableViewCellAccessoryType::DisclosureIndicator: {
      painter.setPen(QPen(kChevronColor, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      const QRectF chevron = box.adjusted(1, 1, -1, -1);
      painter.drawPolyline(QPolygonF(
          {chevron.topLeft(), QPointF(chevron.right(), chevron.center().y()), chevron.bottomLeft()}));
      break;
    }
    case TableViewCellAccessoryType::Checkmark: {
      painter.setPen(QPen(kTintColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      const QRectF check = box.adjusted(1, 1, -1, -1);
      painter.drawPolyline(
          QPolygonF({QPointF(check.left(), check.top() + check.height() * 0.55),
                     QPointF(check.left() + check.width() * 0.35, check.bottom()), check.topRight()}));
      break;
    }
    case TableViewCellAccessoryType::DetailDisclosureButton: {
      painter.setPen(QPen(kTintColor, 1));
      painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
      painter.setFont(Font::boldSystemFont(14));
      painter.drawText(box, Qt::AlignCenter, QStringLiteral("i"));
      break;
    }
    case TableViewCellAccessoryType::None:
      break;
  }
  painter.restore();
}
