#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "shell/SharePage.h"

class ImageView;
class Label;

// The share page of a contract offer a product-share link opens: the
// agent's ID over the offer's rebate table (package amounts against
// rebates) and the note under it, shared to the tapped button's platform
// with the link's product text. Each share's outcome is reported on the main
// dispatcher; a failed report shows nothing.
class ContractVC : public SharePage {
  Q_OBJECT

 public:
  // Up to this many rows the table is a card; more scroll in a strip.
  static constexpr int kCardMaxRows = 5;

  // One row of the rebate table: the package amount and its rebate.
  struct RebateRow {
    QString package;
    QString rebate;
    bool operator==(const RebateRow &) const = default;
  };
  // The rows of a "heyuelist" text: a JSON array whose objects each give
  // their first member. Anything else (not JSON, not an array, an entry
  // that is no object or has no member) gives no row.
  static QList<RebateRow> rebateRows(const QString &heyueList);

  explicit ContractVC(QObject *parent = nullptr);
  ~ContractVC() override;

  // The link's pairs, set before the view loads.
  QVariantMap myDic() const { return myDic_; }
  void setMyDic(const QVariantMap &pairs) { myDic_ = pairs; }

  QList<RebateRow> moneyData() const { return moneyData_; }

  // The narrow layout: the card with its header and its columns' package
  // and rebate cells (nullptr / empty in the wide layout).
  View *card() const;
  Label *cardHeader() const;
  QList<Label *> packageCells() const;
  QList<Label *> rebateCells() const;
  // The wide layout: the ID label and the sideways strip of columns.
  Label *stripIdLabel() const;
  ScrollView *strip() const;
  QList<View *> stripColumns() const;
  Label *note() const;

 protected:
  void viewDidLoad() override;
  void layoutContent(ScrollView *scroll) override;
  ShareContent shareContent() const override;
  QString imageAddress() const override;
  QVariantMap reportPairs() const override { return myDic_; }
  // Links that arrive during a share reach the share service only as its
  // callback links.
  bool marksShareInProgress() const override { return false; }

 private:
  QString value(const char *key) const;
  void layoutCard(ScrollView *scroll);
  void layoutStrip(ScrollView *scroll);

  QVariantMap myDic_;
  QList<RebateRow> moneyData_;
  QPointer<View> card_;
  QPointer<Label> cardHeader_;
  QList<QPointer<Label>> packageCells_;
  QList<QPointer<Label>> rebateCells_;
  QPointer<Label> stripIdLabel_;
  QPointer<ScrollView> strip_;
  QList<QPointer<View>> stripColumns_;
  QPointer<Label> note_;
};
