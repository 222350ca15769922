// The accident insurance row of the product detail page, shown while the
// chosen SKU has a premium, and the agent's tick on it.
#include "catalog/NewProductDetailVC.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Transform.h"
#include "protocol/ReplyValues.h"
#include "shell/AppDelegate.h"
#include "tools/InsetsLabel.h"

using namespace ReplyValues;

void NewProductDetailVC::initAccidentInsuranceView() {
  // A row already shown keeps its fee and the agent's tick.
  if (insuranceRow_) return;
  const double width = AppDelegate::sharePhoneWidth();
  auto *insurance = new View(QRectF(0, 0, width, 44));
  insuranceRow_ = insurance;
  insurance->setTag(kInsuranceTag);
  insurance->setBackgroundColor(Qt::white);
  mainScroll_->addSubview(insurance);

  // There are two placements. While the page is still being built, the row is simply appended at
  // offset_Y_. Later it is put just above the evaluation block, which is pushed down, and the
  // recommendations, pull hint and web page follow it.
  if (!evaluateBlock_) {
    // The page is still being built: the evaluation block comes below.
    insurance->setFrame(QRectF(0, offset_Y_ + 10, width, 44));
  } else {
    // While the gifts table is closed, the row gets the same upward translation as the other
    // blocks below the gifts, so it lines up with them.
    if (giftsClosed()) insurance->setTransform(Transform::makeTranslation(0, -giftsHeight_));
    // The row takes the evaluation block's place less 2, and the evaluation block then starts 2
    // below the row's bottom.
    insurance->setFrame(QRectF(insurance->frame().x(), evaluateBlock_->frame().y() - 2, width, 44));
    const QRectF evaluation = evaluateBlock_->frame();
    evaluateBlock_->setFrame(
        QRectF(evaluation.x(), insurance->frame().bottom() + 2, evaluation.width(), evaluation.height()));
    if (recommendBlock_) {
      // The recommendations sit 5 below the evaluation block, and the hint sits 5 below the
      // recommendations' 135 height.
      recommendBlock_->setFrame(QRectF(0, evaluateBlock_->frame().bottom() + 5, width, 135));
      if (pullHint_) pullHint_->setFrame(QRectF(0, recommendBlock_->frame().y() + 135 + 5, width, 44));
    } else if (pullHint_) {
      // Without recommendations, the hint sits 10 below the evaluation block.
      pullHint_->setFrame(QRectF(0, evaluateBlock_->frame().bottom() + 10, width, 44));
    }
    placeWebUnderHint();
  }

  auto *title = new InsetsLabel(QRectF(0, 0, width, 44), EdgeInsets{0, 15, 0, 0});
  title->setText(QStringLiteral("参加意外保险"));
  title->setFont(Font::boldSystemFont(14));
  title->setBackgroundColor(Qt::transparent);
  insurance->addSubview(title);

  auto *fee = new Label(QRectF(105, 0, 100, 44));
  // "元/年": per year, as the older detail page writes it.
  fee->setText(
      QStringLiteral("服务费%1元/年").arg(textOf(productInfo_.value(QStringLiteral("ginsengPremium")))));
  fee->setFont(Font::systemFont(13));
  fee->setTextColor(detailHex("#0066cc"));
  fee->setBackgroundColor(Qt::transparent);
  insurance->addSubview(fee);

  auto *box = new Button(QRectF(width - 90, 9, 76, 25));
  box->setImage(Image::named(QStringLiteral("btn_content_ywb_p")));
  box->setImage(Image::named(QStringLiteral("btn_content_ywb_n")), Button::Selected);
  connect(box, &Button::touchUpInside, this, [this, box] { insurancebtnClicked(box); });
  insurance->addSubview(box);

  // 54 is the 44 row plus a 10 gap; the content grows by this in both placements.
  offset_Y_ += 54;
  setContentHeight();
}

void NewProductDetailVC::removeAccidentInsuranceView() {
  if (!insuranceRow_) return;
  removeBlock(insuranceRow_);
  // The tick and premium are cleared with the row, so checkData no longer counts insurance.
  joinVixDrennic_ = false;
  ginsengPremium_ = 0;
}

void NewProductDetailVC::insurancebtnClicked(Button *sender) {
  if (sender == nullptr) return;
  sender->setSelected(!sender->isSelected());
  joinVixDrennic_ = sender->isSelected();
  // While ticked, the premium is read from productInfo_'s ginsengPremium; unticked, it is 0.
  ginsengPremium_ =
      joinVixDrennic_ ? floatValueOf(productInfo_.value(QStringLiteral("ginsengPremium"))) : 0.0f;
}
