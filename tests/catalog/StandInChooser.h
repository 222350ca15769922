#pragma once

#include <QVariantList>
#include <QVariantMap>
#include <utility>

#include "catalog/OrderChoosers.h"
#include "platform/ui/NavigationController.h"
#include "tests/shell/NamedScreen.h"

// A chooser the detail pages' tests install in place of the real ones: it
// keeps what the page handed it and answers as the real one would, popping
// itself first.
class StandInChooser : public NamedScreen {
 public:
  StandInChooser(const QString &name, QVariantMap inputs, QVariantList list, OrderChoosers::Chosen chosen)
      : NamedScreen(name), inputs(std::move(inputs)), list(std::move(list)), chosen(std::move(chosen)) {}

  void choose(const QVariantMap &choice) {
    const OrderChoosers::Chosen answer = chosen;
    if (NavigationController *stack = navigationController()) stack->popViewControllerAnimated(false);
    answer(choice);
  }

  QVariantMap inputs;
  QVariantList list;
  OrderChoosers::Chosen chosen;
};
