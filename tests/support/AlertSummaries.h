#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/ui/AlertView.h"

// The alerts on screen, oldest first, each as "tag|title|message|button,button",
// so that a test compares what the user sees in one line. With a tag, only
// the alerts of that tag (an earlier test's screens may still show theirs).
inline QStringList visibleAlertSummaries(std::optional<int> onlyTag = std::nullopt) {
  QStringList texts;
  for (AlertView *alert : AlertView::visibleAlerts()) {
    if (onlyTag && alert->tag() != *onlyTag) continue;
    QStringList buttons;
    for (int i = 0; i < alert->numberOfButtons(); ++i) buttons << alert->buttonTitleAtIndex(i);
    texts << QStringLiteral("%1|%2|%3|%4")
                 .arg(alert->tag())
                 .arg(alert->title(), alert->message(), buttons.join(','));
  }
  return texts;
}
