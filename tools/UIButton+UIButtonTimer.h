#pragma once

#include <QString>
#include <functional>

class Button;

// Turns a button into the "get SMS code" button: each touch-down starts a
// countdown during which the button shows the seconds left ("重新获取(%@s)")
// and takes no touches; at the end it offers "获取验证码" again. One
// configuration serves every such button of the application; each running
// countdown keeps its own seconds. A countdown whose button is gone stops.
namespace UIButtonTimer {

using TimingBlock = std::function<void(int)>;

// Sets the title "获取验证码", stores the configuration (replacing the earlier
// one; running countdowns call the new blocks) and makes touch-down start a
// countdown.
void setAsTimeButton_finishTimeTitle_onTimingTitle_OnTimingBlock_FinishBlock(Button &button, int seconds,
                                                                             const QString &finishTitle,
                                                                             const QString &onTimingTitle,
                                                                             TimingBlock onTiming,
                                                                             TimingBlock finish);
void startTiming(Button &button);
// Calls the finish block with 1 and shows the given title.
void stopTiming(Button &button, const QString &title);

// The title shown with the given seconds left.
QString countingTitle(int secondsLeft);

}  // namespace UIButtonTimer
