#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/ui/ViewController.h"

class ScrollView;

// A screen that shows every control of the platform once, in the states the
// screens use, one titled section below the other. Developers open it with
// `salesapp --gallery` to see a control at a given screen width; the tests
// photograph it.
class ControlGallery : public ViewController {
  Q_OBJECT

 public:
  // One sample: fills `box` (already as wide as the screen) and answers the
  // height it used.
  struct Section {
    QString title;
    std::function<double(View &box)> build;
  };

  explicit ControlGallery(QObject *parent = nullptr);

  static const std::vector<Section> &sections();
  // A sample of a view from a folder above the platform (the tools' views),
  // shown after the platform's controls. Before the gallery loads its view.
  static void addSection(Section section);

  ScrollView *scrollView() const { return scrollView_; }

 protected:
  void loadView() override;

 private:
  ScrollView *scrollView_ = nullptr;
};
