#pragma once

#include <QRectF>
#include <QString>
#include <QVariantMap>

class Button;
class SearchBar;
class SearchBarDelegate;
class View;

// What the two search pages share: the orange search bar with its white
// "取消" while editing, the clear-history footer, and the entry parameters
// of the product list a search opens.
namespace SearchPageParts {

inline constexpr int kSearchBarTag = 31121;

// The bar on the platform's plain orange, its own grey background view
// removed so the orange shows; placeholder "请输入搜索关键字".
SearchBar *newOrangeSearchBar(const QRectF &frame, SearchBarDelegate *delegate);

// Editing began: the cancel button slides in with a white title.
void showWhiteCancelButton(SearchBar &searchBar);
// Editing ended: the cancel button slides out.
void hideCancelButton(SearchBar &searchBar);
// "取消": the text emptied, the button gone at once, editing over.
void cancelEditing(SearchBar &searchBar);

// A white, rounded, clipped footer `width` wide and 40 high holding the
// orange "清空搜索纪录" button; the button is returned through `button`.
View *newClearHistoryFooter(double width, Button **button);

// The parameters a search hands to the product list: the key, the first page
// of 20, and JSON null for what a search does not narrow.
QVariantMap productListParams(const QString &key);

}  // namespace SearchPageParts
