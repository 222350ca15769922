#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class AlertViewDelegate;
class Button;
class Label;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class View;

// What the two phone number lists build and show alike: the list between
// the title bar and a bottom bar, that bar, the back-to-top button, a number
// with the searched digits in colour and the alert that offers to ask again.
namespace NumberListViews {

// The list from the title bar down to a bottom bar `barHeight` high, so its
// last row is never under the bar; not yet on a view.
TableView *makeList(double width, double height, double barHeight, double rowHeight,
                    TableViewDataSource *source, TableViewDelegate *delegate);
// The white bar along the bottom of `root`.
View *addBottomBar(View *root, double width, double height, double barHeight);
// The round button that brings the first row back, on `root`.
Button *addTopButton(View *root, const QRectF &frame);

// The number, its first run of `digits` in `colour`; plain without digits
// or where they do not occur.
void showNumber(Label *label, const QString &number, const QString &digits, const QColor &colour);

// "提示" with the text and "取消" beside "重试", tagged for the delegate.
void showRetryAlert(AlertViewDelegate *delegate, const QString &text, int tag);

}  // namespace NumberListViews
