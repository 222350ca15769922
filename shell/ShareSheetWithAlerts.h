#pragma once

class AlertViewDelegate;
class ViewController;
struct ShareSheetRequest;

// Opens the share service's sheet for a screen. A finished share shows
// "分享成功", a failed one the service's error text, each in an alert with
// "OK" whose delegate is the screen; other outcomes show nothing, and nothing
// shows once the screen is gone.
void showShareSheetWithAlerts(const ShareSheetRequest &sheet, ViewController *screen,
                              AlertViewDelegate *delegate);
