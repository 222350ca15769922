#pragma once

#include <QString>

#include "platform/WeakRef.h"

class PickerWheel;
class View;

// How a picker's rows look and what it tells about a choice. Every operation
// is optional.
class PickerWheelDelegate : public virtual Trackable {
 public:
  virtual ~PickerWheelDelegate() = default;

  // The text of a row, shown centred when the view form gives no view.
  virtual QString pickerView_titleForRow_forComponent(PickerWheel & /*picker*/, int /*row*/,
                                                      int /*component*/) {
    return {};
  }
  // The view of a row. `view` is a row view that scrolled off the wheel (or
  // nothing): fill it and hand it back, or make a new one. The picker keeps
  // the view it is given; its frame is relative to the row, and an empty
  // frame fills the row. Nothing: the row shows its title.
  virtual View *pickerView_viewForRow_forComponent_reusingView(PickerWheel & /*picker*/, int /*row*/,
                                                               int /*component*/, View * /*view*/) {
    return nullptr;
  }
  // Zero: the default height or width.
  virtual double pickerView_rowHeightForComponent(PickerWheel & /*picker*/, int /*component*/) { return 0; }
  virtual double pickerView_widthForComponent(PickerWheel & /*picker*/, int /*component*/) { return 0; }
  // The wheel came to rest on another row after the user turned it or tapped
  // a row. Not told for selectRow_inComponent_animated.
  virtual void pickerView_didSelectRow_inComponent(PickerWheel & /*picker*/, int /*row*/, int /*component*/) {
  }
};
