/*
 * Builds the pieces both search pages show and the product-list request a search sends. Nothing
 * here keeps state: each call makes fresh views for the caller to place. The bar and the footer
 * share one orange, and the pages call the three cancel-button steps as editing starts, ends or is
 * cancelled.
 */
#include "catalog/SearchPageParts.h"

#include <QColor>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/View.h"

namespace SearchPageParts {

namespace {

// The platform's plain orange (red 1, green 0.5).
const QColor kSearchOrange(255, 127, 0);
// The footer's height. The 30-point button inside starts 5 down, so 5 points stay free below it
// too.
constexpr double kFooterHeight = 40;

// A variant holding a null pointer, unlike an empty QVariant, so the key is there with a null
// value.
QVariant jsonNull() { return QVariant::fromValue(nullptr); }

}  // namespace

SearchBar *newOrangeSearchBar(const QRectF &frame, SearchBarDelegate *delegate) {
  auto *searchBar = new SearchBar(frame);
  searchBar->setPlaceholder(QStringLiteral("请输入搜索关键字"));
  searchBar->setTag(kSearchBarTag);
  searchBar->setBackgroundColor(kSearchOrange);
  // The bar's own grey background would hide the orange.
  delete searchBar->backgroundView();
  searchBar->setDelegate(delegate);
  return searchBar;
}

void showWhiteCancelButton(SearchBar &searchBar) {
  searchBar.setShowsCancelButton_animated(true, true);
  // The cancel button may not exist. Both states get white, so the title keeps its colour while
  // pressed.
  if (Button *cancel = searchBar.cancelButton()) {
    cancel->setTitleColor(Qt::white, Button::Normal);
    cancel->setTitleColor(Qt::white, Button::Highlighted);
  }
}

void hideCancelButton(SearchBar &searchBar) { searchBar.setShowsCancelButton_animated(false, true); }

void cancelEditing(SearchBar &searchBar) {
  searchBar.setText(QString());
  // Unanimated, unlike hideCancelButton, so the button is gone before editing ends.
  searchBar.setShowsCancelButton_animated(false, false);
  searchBar.resignFirstResponder();
}

View *newClearHistoryFooter(double width, Button **button) {
  auto *footer = new View(QRectF(0, 0, width, kFooterHeight));
  footer->setBackgroundColor(Qt::white);
  footer->setCornerRadius(5);
  // Inset 10 on each side: a 300-wide footer gets a 280-wide button.
  auto *clear = new Button(QRectF(10, 5, width - 20, 30), footer);
  clear->setBackgroundColor(kSearchOrange);
  clear->setTitle(QStringLiteral("清空搜索纪录"));
  clear->setTitleColor(Qt::white);
  if (button != nullptr) *button = clear;
  return footer;
}

QVariantMap productListParams(const QString &key) {
  return {{QStringLiteral("expand"), jsonNull()},
          {QStringLiteral("filter"), jsonNull()},
          {QStringLiteral("searchKey"), key},
          {QStringLiteral("moduleId"), jsonNull()},
          {QStringLiteral("developId"), jsonNull()},
          {QStringLiteral("sortType"), jsonNull()},
          {QStringLiteral("pageIndex"), QStringLiteral("1")},
          {QStringLiteral("pageCount"), QStringLiteral("20")},
          {QStringLiteral("needType"), QStringLiteral("1")},
          {QStringLiteral("speciseId"), jsonNull()},
          {QStringLiteral("requestType"), jsonNull()}};
}

}  // namespace SearchPageParts
