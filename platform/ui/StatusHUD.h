#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// The second, application-wide status overlay on the key window: a spinner
// with a status text, or a success or error mark that goes away by itself.
// At most one is shown at a time.
class StatusHUD : public QWidget {
  Q_OBJECT
 public:
  enum class Kind { Progress, Success, Error };

  static constexpr int kMarkShownMs = 1500;

  static void showWithStatus(const QString &status);
  static void showSuccessWithStatus(const QString &status);
  static void showErrorWithStatus(const QString &status);
  static void dismiss();

  // The overlay on screen, or nullptr.
  static StatusHUD *current();

  Kind kind() const { return kind_; }
  QString status() const { return status_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  StatusHUD(Kind kind, const QString &status);
  static void present(Kind kind, const QString &status);

  Kind kind_;
  QString status_;
};
