#pragma once

#include <QString>

#include "platform/ui/AttributedString.h"
#include "platform/ui/View.h"

// The reward notice of the electronic-agreement page: a fixed text of two
// paragraphs drawn from the top of the view, wrapped to its width, grey,
// with the branch's name and the word to reply in blue.
class CoreTextView : public View {
  Q_OBJECT

 public:
  using View::View;

  // The text as drawn, its two paragraphs separated by a line break.
  static QString noticeText();
  // The same with its colours and font.
  static AttributedString notice();

 protected:
  void paintEvent(QPaintEvent *event) override;
};
