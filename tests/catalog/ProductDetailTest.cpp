/*
 * Tests the product detail screen against a local test server. Each test opens a
 * NewProductDetailVC through fixture helpers, with replies built by detailReply, product,
 * phoneDetail, simDetail and sku. It then checks the requests the page sent, the blocks it stacks
 * in its scroll view and their frames, and how taps, inserted rows and late replies restack those
 * blocks. Blocks are found by tag through blockWithTag. Most layout checks follow a running y that
 * adds each block's height and a 10-point gap, and they expect offsetY to equal the content height
 * after every change. Table-driven cases loop under SCOPED_TRACE and call closePages before the
 * next case.
 */
#include <memory>

#include "tests/catalog/ProductDetailFixture.h"

namespace {

using namespace detailtest;

// Opening the page sends exactly two requests, qm0011 and qm0030. The qm0011 body carries the
// product id and the link's parameters, and the qm0030 body asks for the first evaluation page.
TEST_F(ProductDetailTest, RequestsCarryTheLinkQuery) {
  // One opening link: its query parameters, and the developer id the page should copy into
  // httpRequestDict, or an invalid QVariant when there is none.
  struct Case {
    const char *name;
    QVariantMap params;
    QVariant developer;
  };
  // Only the second case has developId, so only it should put developerId into the page's request
  // dictionary.
  const std::vector<Case> cases = {
      {"without developer", {{"productId", "10245"}, {"moduleId", "1004"}}, QVariant()},
      {"with developer", {{"productId", "10245"}, {"developId", "D7"}}, "D7"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Drops earlier requests so that businessCodes and sentBody see only this opening's two
    // requests.
    server.clearRequests();
    NewProductDetailVC *page = openDetail(detailReply("1004"), c.params);
    ASSERT_NE(page, nullptr);
    // Both codes must appear exactly once. The body of each is then found by its index rather than
    // by a fixed order.
    const QStringList codes = businessCodes();
    ASSERT_EQ(codes.size(), 2);
    ASSERT_TRUE(codes.contains("qm0011") && codes.contains("qm0030"));
    const QVariantMap detail = sentBody(static_cast<int>(codes.indexOf("qm0011")));
    EXPECT_EQ(detail.value("id"), "10245");
    // The whole link parameter map goes under "params" inside "expand". For the first case that is
    // {"params": {"productId": "10245", "moduleId": "1004"}}.
    EXPECT_EQ(detail.value("expand").toMap(), (QVariantMap{{"params", c.params}}));
    // For the first case both checks pass only when the key is absent: contains gives false and
    // value gives an invalid QVariant, which equals the case's invalid developer.
    EXPECT_EQ(page->httpRequestDict().contains("developerId"), c.developer.isValid());
    EXPECT_EQ(page->httpRequestDict().value("developerId"), c.developer);
    const QVariantMap evaluation = sentBody(static_cast<int>(codes.indexOf("qm0030")));
    EXPECT_EQ(evaluation.value("productId"), "10245");
    // All three paging fields are sent as strings. The first request uses productType "1", while
    // the retry checked in EvaluationBlockSummaryAndRetry sends it empty.
    EXPECT_EQ(evaluation.value("productType"), "1");
    EXPECT_EQ(evaluation.value("pageIndex"), "1");
    EXPECT_EQ(evaluation.value("pageCount"), "1");
    // One evaluation request so far. The null-list retry raises this to 2.
    EXPECT_EQ(page->pingjiaFlag(), 1);
    closePages();
  }
}

// The module id and which detail maps the reply holds decide the option rows, the price texts and
// whether the list-price label is hidden. A null or absent product, or a product with no name and
// no description, drops blocks.
TEST_F(ProductDetailTest, BlocksRowsAndPricesFollowReplyShapeAndModule) {
  // An invalid QVariant means the label must not exist, while "" means the label exists with empty
  // text. The two cases are checked differently below.
  const QVariant none;
  struct Case {
    const char *name;
    QVariantMap reply;
    QList<int> rows;
    QVariant price;      // none: no price label
    QVariant listPrice;  // none: no list-price label
    bool listHidden;
    bool evaluationBlock;
  };
  // Product record with an empty name and a null description. DescriptionJoinsNameAndDescription
  // shows that this leaves no description label, and here it also leaves no price block.
  QVariantMap nameless = product();
  nameless.insert("name", "");
  nameless.insert("desc", jsonNull());
  // Each row gives the option-row tags in order, the price text, the list-price text, whether the
  // list-price label is hidden, and whether the evaluation and pull-hint blocks exist. With module
  // 1001 and phone and SIM detail present, only the phone rows and a number row are built.
  const std::vector<Case> cases = {
      {"phone",
       detailReply("1004", {{"phoneDetail", phoneDetail()}}),
       {Tag::kColourRowTag, Tag::kSecondOptionRowTag, Tag::kWayRowTag},
       "裸机价:¥2999.00元",
       "",
       true,
       true},
      {"contract with SIM detail too: phone rows only",
       detailReply("1001", {{"phoneDetail", phoneDetail()}, {"simDetail", simDetail({simPackage("A")})}}),
       {Tag::kColourRowTag, Tag::kSecondOptionRowTag, Tag::kWayRowTag, Tag::kNumberRowTag},
       "折扣价:¥2799.10元",
       "原价:¥2999.00元",
       false,
       true},
      {"number card",
       detailReply("1002", {{"simDetail", simDetail({simPackage("A"), simPackage("B")})}}),
       {Tag::kNumberRowTag, Tag::kSimPackageRowTag},
       "预存款:¥2999.00元",
       "",
       true,
       true},
      {"broadband",
       detailReply("1010", {{"netDetail", QVariantMap{}}}),
       {Tag::kBroadbandRowTag},
       "价格:¥2999.00～1800元",
       "",
       true,
       true},
      {"accessory", detailReply("1005"), {}, "折扣价:¥2799.10元", "原价:¥2999.00元", false, true},
      {"product with number and broadband form",
       detailReply("1021", {{"simDetail", simDetail({simPackage("A"), simPackage("B")})}}),
       {Tag::kNumberRowTag, Tag::kSimPackageRowTag},
       "价格:¥2999.00元",
       "",
       false,
       true},
      {"no module: no price texts", detailReply(""), {}, "", "", false, true},
      {"unknown module", detailReply("3"), {}, "", "", false, true},
      {"product null: empty page",
       detailReply("1004", {{"productDetail", jsonNull()}}),
       {},
       none,
       none,
       false,
       false},
      {"product absent: empty page", QVariantMap{{"moduleId", "1004"}}, {}, none, none, false, false},
      {"no name and no description: no price block",
       detailReply("1004", {}, nameless),
       {},
       none,
       none,
       false,
       true},
  };
  // Every case opens a fresh page from its reply alone, with the fixture's default link
  // parameters.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewProductDetailVC *page = openDetail(c.reply);
    ASSERT_NE(page, nullptr);
    // optionRows gives the tags of the option rows the page built, so an order change in the reply
    // handling fails here.
    EXPECT_EQ(optionRows(page), c.rows);
    Label *price = label(page, Tag::kPriceLabelTag);
    Label *listPrice = label(page, Tag::kListPriceLabelTag);
    // A label's presence must match whether the expected text is valid. Its text is only compared
    // when it exists.
    EXPECT_EQ(price != nullptr, c.price.isValid());
    if (price != nullptr) {
      EXPECT_EQ(price->text(), c.price.toString());
    }
    EXPECT_EQ(listPrice != nullptr, c.listPrice.isValid());
    if (listPrice != nullptr) {
      EXPECT_EQ(listPrice->text(), c.listPrice.toString());
      EXPECT_EQ(listPrice->hidden(), c.listHidden);
    }
    // The evaluation block and the pull hint come and go together. Both are missing only when the
    // product record is null or absent.
    EXPECT_EQ(page->blockWithTag(Tag::kEvaluateTag) != nullptr, c.evaluationBlock);
    EXPECT_EQ(page->blockWithTag(Tag::kPullHintTag) != nullptr, c.evaluationBlock);
    if (c.evaluationBlock) {
      // After a normal build the running offsetY must match the scroll content height, or the last
      // block would be cut off or followed by blank space.
      EXPECT_DOUBLE_EQ(contentHeight(page), page->offsetY());
    }
    closePages();
  }
}

// The description label joins name and description with a comma, for example "华为" and "大屏" give
// "华为,大屏". An empty or null part is dropped along with its comma, and when both are empty neither
// the label nor the price block is made.
TEST_F(ProductDetailTest, DescriptionJoinsNameAndDescription) {
  // A JSON null from the fixture, which must behave like an empty string in every position it is
  // used.
  const QVariant null = jsonNull();
  struct Case {
    QVariant name;
    QVariant desc;
    QString shown;  // empty: no description
  };
  const std::vector<Case> cases = {
      {"华为", "大屏", "华为,大屏"}, {"", "大屏", "大屏"},   {null, "大屏", "大屏"},
      {"华为", "", "华为"},          {"华为", null, "华为"}, {"", "", ""},
  };
  for (const Case &c : cases) {
    // The expected text names each case in the trace. The last case traces as an empty string.
    SCOPED_TRACE(c.shown.toStdString());
    QVariantMap record = product();
    record.insert("name", c.name);
    record.insert("desc", c.desc);
    NewProductDetailVC *page = openDetail(detailReply("1004", {}, record));
    ASSERT_NE(page, nullptr);
    Label *shown = description(page);
    EXPECT_EQ(shown != nullptr, !c.shown.isEmpty());
    if (shown != nullptr) {
      EXPECT_EQ(shown->text(), c.shown);
    }
    // The price block follows the description: no shown text means no price label either.
    EXPECT_EQ(page->blockWithTag(Tag::kPriceLabelTag) != nullptr, !c.shown.isEmpty());
    closePages();
  }
}

// Follows the page's stacking rule block by block with a running y, for a phone with gifts and
// five recommendations and for one with neither. Every block is placed at y plus its gap, and y is
// advanced by the same amounts the page uses.
TEST_F(ProductDetailTest, BlocksStackWithTheirTags) {
  struct Case {
    const char *name;
    bool gifts;
    int recommendations;
  };
  for (const Case &c : {Case{"gifts and five recommendations", true, 5}, Case{"neither", false, 0}}) {
    SCOPED_TRACE(c.name);
    QVariantMap record = product();
    // The default product record has gifts, three of them by the comment below, so only the empty
    // case overrides them.
    if (!c.gifts) record.insert("gifts", QVariantList{});
    QVariantList likedRecords;
    for (int i = 0; i < c.recommendations; ++i) likedRecords << recommendation(i);
    record.insert("maybeYourLiker", likedRecords);
    // phoneDetail(4, 1) keeps the colour row to one line of four values, so all three option rows
    // are 90 high.
    NewProductDetailVC *page = openDetail(detailReply("1004", {{"phoneDetail", phoneDetail(4, 1)}}, record));
    ASSERT_NE(page, nullptr);
    const double width = ApplicationWindow::screenSize().width();

    // The picture pager is 200 high, as BadInputShowsWhatItCan also relies on when it counts pager
    // pictures.
    double y = 200;  // under the pictures
    Label *desc = description(page);
    ASSERT_NE(desc, nullptr);
    // The description sits inset 5 on both axes, and the running y then moves past it plus a
    // 10-point gap.
    EXPECT_EQ(desc->frame().topLeft(), QPointF(5, y + 5));
    y += desc->frame().height() + 10;
    // The price label lies inside the price block, so its parent is the block whose frame is
    // checked.
    auto *priceBlock = qobject_cast<View *>(page->blockWithTag(Tag::kPriceLabelTag)->parentWidget());
    ASSERT_NE(priceBlock, nullptr);
    // The price block is full width and 56 high, and it sits directly under the description gap
    // with no extra margin.
    EXPECT_EQ(priceBlock->frame(), QRectF(0, y, width, 56));
    y += 56;
    View *gifts = page->blockWithTag(Tag::kGiftsTableTag);
    EXPECT_EQ(gifts != nullptr, c.gifts);
    if (gifts != nullptr) {
      // Three gifts, two with a text: a table for two.
      EXPECT_EQ(gifts->frame(), QRectF(0, y + 10, width, 2 * 44 + 35));
      // giftsHeight counts only the two 44-point rows, 88. The 35 points of heading are not part
      // of it, and closing the heading moves blocks by exactly this amount.
      EXPECT_DOUBLE_EQ(page->giftsHeight(), 88);
      // 133 = the 10-point gap above the table + 2 × 44 + 35.
      y += 133;
    }
    // The 10-point gap above the first option row is there whether or not gifts were shown.
    y += 10;
    for (int tag : {Tag::kColourRowTag, Tag::kSecondOptionRowTag, Tag::kWayRowTag}) {
      View *row = page->blockWithTag(tag);
      ASSERT_NE(row, nullptr) << tag;
      EXPECT_EQ(row->frame(), QRectF(0, y, width, 90)) << tag;
      y += 90;
    }
    // lastpropetryLocation is the bottom of the last option row. The evaluation block and any
    // later inserted rows are placed from it.
    EXPECT_DOUBLE_EQ(page->lastpropetryLocation(), y);
    View *evaluation = page->blockWithTag(Tag::kEvaluateTag);
    EXPECT_DOUBLE_EQ(evaluation->frame().y(), y + 10);
    // The block is 44 + cell + 2 + 33 high; the running height grows by
    // 54 + cell + 1 + 33 (the cell is there when the evaluation came first).
    const double cell = evaluation->frame().height() - 79;
    // Running y goes from the evaluation's top minus its gap to the top plus 78 + cell. That adds
    // 10 + 44 + cell + 1 + 33 = 88 + cell to the old y, the growth the comment above describes.
    y = evaluation->frame().y() - 10 + 88 + cell;
    View *liked = page->blockWithTag(Tag::kRecommendTag);
    EXPECT_EQ(liked != nullptr, c.recommendations > 0);
    if (liked != nullptr) {
      // Recommendations sit 10 below the running y, full width and 135 high. The running y then
      // grows by 145.
      EXPECT_EQ(liked->frame(), QRectF(0, y + 10, width, 135));
      auto strips = liked->findChildren<ScrollView *>();
      ASSERT_EQ(strips.size(), 1);
      // One horizontal strip inset 15 on each side, 100 high from y 35. Its content width is 100
      // per recommendation, so five give 500.
      EXPECT_EQ(strips.first()->frame(), QRectF(15, 35, width - 30, 100));
      EXPECT_DOUBLE_EQ(strips.first()->contentSize().width(), 100.0 * c.recommendations);
      EXPECT_EQ(liked->findChildren<MayYouLikeView *>().size(), c.recommendations);
      y += 145;
    }
    // The pull hint is the last block: 10 below, 44 high. The extra 10 after it, making 64, is
    // left as margin at the bottom.
    EXPECT_EQ(page->blockWithTag(Tag::kPullHintTag)->frame(), QRectF(0, y + 10, width, 44));
    y += 64;
    // The page's running offset and the scroll view's content height must both end exactly at the
    // traced y.
    EXPECT_DOUBLE_EQ(page->offsetY(), y);
    EXPECT_DOUBLE_EQ(contentHeight(page), y);
    closePages();
  }
}

// The gifts heading toggles the gift table. Closing it empties the rows and moves every block
// below, and the content height, up by giftsHeight, and opening it puts them back.
TEST_F(ProductDetailTest, GiftsHeadingClosesAndOpensMovingEveryBlockBelow) {
  QVariantMap record = product();
  // The middle gift has a null text, so the table should hold two rows for three gifts.
  record.insert("gifts",
                QVariantList{QVariantMap{{"giftDetail", "皮套"}}, QVariantMap{{"giftDetail", jsonNull()}},
                             QVariantMap{{"giftDetail", "贴膜"}}});
  NewProductDetailVC *page = openDetail(
      detailReply("1004", {{"phoneDetail", phoneDetail()}, {"giftOrInstruction", "说明"}}, record));
  ASSERT_NE(page, nullptr);
  auto *table = qobject_cast<TableView *>(page->blockWithTag(Tag::kGiftsTableTag));
  ASSERT_NE(table, nullptr);
  MyHeader *header = page->giftsHeader();
  ASSERT_NE(header, nullptr);
  // The heading's text comes from the reply's giftOrInstruction field, and the heading starts
  // open.
  EXPECT_EQ(header->textLabel()->text(), "说明");
  EXPECT_TRUE(header->isOpen());
  // The gifts with a text fill the table; the one without is left out.
  ASSERT_EQ(table->numberOfRowsInSection(0), 2);
  // Row 1 shows the third gift because the null one was skipped, not left as an empty row.
  EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath::indexPathForRow_inSection(1, 0))->textLabel()->text(),
            "贴膜");

  // Every block that sits below the gift table and must move with it: the three phone rows,
  // evaluation, recommendations and the pull hint.
  const QList<int> below = {Tag::kColourRowTag, Tag::kSecondOptionRowTag, Tag::kWayRowTag,
                            Tag::kEvaluateTag,  Tag::kRecommendTag,       Tag::kPullHintTag};
  // Positions are recorded with shownY, so blocks moved by a transform as well as by their frames
  // count.
  QMap<int, double> shownBefore;
  for (int tag : below) shownBefore[tag] = shownY(page->blockWithTag(tag));
  const double heightBefore = contentHeight(page);
  const double gifts = page->giftsHeight();
  ASSERT_DOUBLE_EQ(gifts, 88);

  // Closing the heading removes the table's rows and shifts all blocks below up by 88 at once.
  tap(header->button());
  EXPECT_FALSE(header->isOpen());
  EXPECT_EQ(table->numberOfRowsInSection(0), 0);
  EXPECT_DOUBLE_EQ(contentHeight(page), heightBefore - gifts);
  for (int tag : below) EXPECT_DOUBLE_EQ(shownY(page->blockWithTag(tag)), shownBefore[tag] - gifts) << tag;

  // Opening it again must restore every position and the height exactly, with no drift after a
  // round trip.
  tap(header->button());
  EXPECT_TRUE(header->isOpen());
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  EXPECT_DOUBLE_EQ(contentHeight(page), heightBefore);
  for (int tag : below) EXPECT_DOUBLE_EQ(shownY(page->blockWithTag(tag)), shownBefore[tag]) << tag;
}

// A value row wraps four buttons to a line, 60 × 33 each, on a 70 × 43 grid from (20, 45). The row
// is 90 high for one to four values, 131 for five to eight and 174 for nine to twelve.
TEST_F(ProductDetailTest, OptionRowsGrowWithTheirValues) {
  struct Case {
    int count;
    double height;
  };
  // Each pair is a value count and the colour row height expected for it, chosen at both ends of
  // each line count.
  for (const Case &c : {Case{1, 90}, Case{4, 90}, Case{5, 131}, Case{8, 131}, Case{9, 174}, Case{12, 174}}) {
    SCOPED_TRACE(c.count);
    NewProductDetailVC *page = openDetail(detailReply("1004", {{"phoneDetail", phoneDetail(c.count, 2)}}));
    ASSERT_NE(page, nullptr);
    View *row = page->blockWithTag(Tag::kColourRowTag);
    ASSERT_NE(row, nullptr);
    EXPECT_DOUBLE_EQ(row->frame().height(), c.height);
    const QList<Button *> buttons = buttonsOf(row);
    ASSERT_EQ(buttons.size(), c.count);
    for (int i = 0; i < c.count; ++i) {
      // Button i sits at column i % 4 and line i / 4. For example i = 5 is at (90, 88).
      EXPECT_EQ(buttons[i]->frame(), QRectF(20 + 70 * (i % 4), 45 + 43 * (i / 4), 60, 33)) << i;
      // Buttons carry tags from 101 upwards in value order, and these tags are the ids that
      // selectedPropetryList reports.
      EXPECT_EQ(buttons[i]->tag(), 101 + i);
      EXPECT_EQ(buttons[i]->currentTitle(), QStringLiteral("值%1").arg(i));
    }
    // A row of one value chooses it at once and keeps it.
    const bool single = c.count == 1;
    EXPECT_EQ(buttons[0]->isSelected(), single);
    EXPECT_EQ(buttons[0]->userInteractionEnabled(), !single);
    EXPECT_EQ(page->selectedColorBtn(), single ? buttons[0] : nullptr);
    // The second row holds two values: nothing chosen there.
    EXPECT_EQ(page->selectedMemoryBtn(), nullptr);
    // With one value, its tag "101" is already in the chosen list before any touch.
    EXPECT_EQ(page->selectedPropetryList(), single ? QStringList{"101"} : QStringList{});
    closePages();
  }
}

// Checks the buttons built for each row kind: the bare-phone and contract buttons of the way row,
// the single SIM package and number buttons of a number card, and the broadband button with its
// fee label.
TEST_F(ProductDetailTest, RowButtonsOfEachKind) {
  NewProductDetailVC *phone = openDetail(detailReply("1004", {{"phoneDetail", phoneDetail()}}));
  ASSERT_NE(phone, nullptr);
  View *way = phone->blockWithTag(Tag::kWayRowTag);
  // The way row always has exactly two buttons, and the bare-phone one is chosen first.
  ASSERT_EQ(buttonsOf(way).size(), 2);
  EXPECT_EQ(phone->onlyPhoneBtn()->frame(), QRectF(20, 45, 70, 33));
  EXPECT_EQ(phone->onlyPhoneBtn()->currentTitle(), "裸机");
  EXPECT_TRUE(phone->onlyPhoneBtn()->isSelected());
  EXPECT_EQ(phone->contractBtn()->frame(), QRectF(100, 45, 70, 33));
  EXPECT_EQ(phone->contractBtn()->currentTitle(), "合约机");
  closePages();

  // Clears the shared package modes so that the later check can only pass if building the SIM row
  // stored the package's own modes.
  PackManager::shareInstance().setPackageModes({});
  NewProductDetailVC *card =
      openDetail(detailReply("1002", {{"simDetail", simDetail({simPackage("畅聊卡")})}}));
  ASSERT_NE(card, nullptr);
  const QList<Button *> sim = buttonsOf(card->blockWithTag(Tag::kSimPackageRowTag));
  ASSERT_EQ(sim.size(), 1);
  // The package button's title is the package name with its other fields appended, joined by "+".
  EXPECT_EQ(sim[0]->currentTitle(), "畅聊卡+100分钟+1G+50条");
  // A package button spans the screen less a 20-point margin on each side, unlike the fixed-width
  // value buttons.
  EXPECT_EQ(sim[0]->frame(), QRectF(20, 45, ApplicationWindow::screenSize().width() - 40, 33));
  EXPECT_TRUE(sim[0]->isSelected());
  // The only package is chosen at once, and its record becomes SIMPackageInfoDict.
  EXPECT_EQ(card->SIMPackageInfoDict().value("packageName"), "畅聊卡");
  EXPECT_EQ(PackManager::shareInstance().packageModes(), simPackage("").value("packageModes").toList());
  const QList<Button *> number = buttonsOf(card->blockWithTag(Tag::kNumberRowTag));
  ASSERT_EQ(number.size(), 1);
  EXPECT_EQ(number[0]->currentTitle(), "请选择号码");
  EXPECT_EQ(number[0]->frame(), QRectF(20, 45, 120, 33));
  // A number card requires a phone number to be checked before going on.
  EXPECT_TRUE(card->ifNeedCheckPhoneNumber());
  closePages();

  // A package list that is null builds the row's title alone.
  NewProductDetailVC *bare = openDetail(detailReply(
      "1002", {{"simDetail", QVariantMap{{"bsuiPkg", QVariantMap{{"packageType", jsonNull()}}}}}}));
  ASSERT_NE(bare, nullptr);
  // A null packageType leaves the package row with no buttons instead of failing.
  EXPECT_TRUE(buttonsOf(bare->blockWithTag(Tag::kSimPackageRowTag)).isEmpty());
  closePages();

  // Module 1011 with an empty netDetail still builds the broadband row with its one
  // address-and-package button.
  NewProductDetailVC *net = openDetail(detailReply("1011", {{"netDetail", QVariantMap{}}}));
  ASSERT_NE(net, nullptr);
  const QList<Button *> broadband = buttonsOf(net->blockWithTag(Tag::kBroadbandRowTag));
  ASSERT_EQ(broadband.size(), 1);
  EXPECT_EQ(broadband[0]->currentTitle(), "请选择地址和套餐");
  EXPECT_EQ(broadband[0]->frame(), QRectF(20, 45, 140, 33));
  // Module 1011 shows its fee where the list price would be.
  const auto labels = net->blockWithTag(Tag::kPriceLabelTag)->parentWidget()->findChildren<Label *>();
  // The fee label must be present in the price block and visible.
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                          [](Label *l) { return l->text() == "手续费:宽带新装手续费10元" && !l->hidden(); }));
}

// A number row inserted by initViewWithPropetryDict_withPropetryOrOptions goes directly under the
// way row and pushes the blocks below down by its 90 points. removePhoneNumberModule undoes that
// exactly, with the gifts open or closed.
TEST_F(ProductDetailTest, NumberRowOfAPhoneComesUnderTheWayRowAndGoes) {
  struct Case {
    const char *name;
    bool closeGifts;
  };
  for (const Case &c : {Case{"gifts open", false}, Case{"gifts closed", true}}) {
    SCOPED_TRACE(c.name);
    NewProductDetailVC *page = openDetail(detailReply("1004", {{"phoneDetail", phoneDetail()}}));
    ASSERT_NE(page, nullptr);
    // Closing the gifts first checks that insertion also works while the blocks below carry the
    // gifts shift.
    if (c.closeGifts) tap(page->giftsHeader()->button());
    View *way = page->blockWithTag(Tag::kWayRowTag);
    const QList<int> below = {Tag::kEvaluateTag, Tag::kRecommendTag, Tag::kPullHintTag};
    QMap<int, double> before;
    for (int tag : below) before[tag] = shownY(page->blockWithTag(tag));
    const double height = contentHeight(page);

    // Two rounds show that insert and remove can repeat without leaving offsets behind.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      const QVariantMap numberRow{{"propertyName", "号码"}, {"propertyValue", "请选择号码"}};
      // The call is made twice on purpose: the second must not add another row, as the viewsTagged
      // count of 1 checks.
      page->initViewWithPropetryDict_withPropetryOrOptions(numberRow, Tag::kNumberRowTag);
      page->initViewWithPropetryDict_withPropetryOrOptions(numberRow, Tag::kNumberRowTag);
      View *number = page->blockWithTag(Tag::kNumberRowTag);
      ASSERT_NE(number, nullptr);
      EXPECT_EQ(viewsTagged(page->view(), Tag::kNumberRowTag), 1);
      // The number row's top equals the way row's bottom, with no 10-point gap, while the blocks
      // below it keep their 10-point gaps.
      EXPECT_DOUBLE_EQ(shownY(number), shownY(way) + way->frame().height());
      // The blocks below are stacked again under the row, each 10 points
      // below the one before.
      View *evaluation = page->blockWithTag(Tag::kEvaluateTag);
      View *liked = page->blockWithTag(Tag::kRecommendTag);
      View *hint = page->blockWithTag(Tag::kPullHintTag);
      // The evaluation block moves down by exactly the number row's 90 points.
      EXPECT_DOUBLE_EQ(shownY(evaluation), before[Tag::kEvaluateTag] + 90);
      EXPECT_DOUBLE_EQ(liked->frame().y(), evaluation->frame().bottom() + 10);
      EXPECT_DOUBLE_EQ(hint->frame().y(), liked->frame().bottom() + 10);
      EXPECT_DOUBLE_EQ(contentHeight(page), height + 90);
      QMap<int, double> inserted;
      for (int tag : below) inserted[tag] = shownY(page->blockWithTag(tag));

      page->removePhoneNumberModule();
      // Lets queued events run before checking that the row has gone.
      QTest::qWait(0);
      EXPECT_EQ(page->blockWithTag(Tag::kNumberRowTag), nullptr);
      // Removing the row also clears the need to check a phone number.
      EXPECT_FALSE(page->ifNeedCheckPhoneNumber());
      for (int tag : below) EXPECT_DOUBLE_EQ(shownY(page->blockWithTag(tag)), inserted[tag] - 90) << tag;
      EXPECT_DOUBLE_EQ(shownY(evaluation), before[Tag::kEvaluateTag]);
      EXPECT_DOUBLE_EQ(contentHeight(page), height);
    }
    // With a number row in place, opening the gifts moves it down with the rest.
    if (c.closeGifts) {
      // Inserted while the gifts are closed. Opening them must then move the row down with the way
      // row, so it stays flush under it.
      page->initViewWithPropetryDict_withPropetryOrOptions({{"propertyName", "号码"}}, Tag::kNumberRowTag);
      tap(page->giftsHeader()->button());
      EXPECT_DOUBLE_EQ(shownY(page->blockWithTag(Tag::kNumberRowTag)), shownY(way) + way->frame().height());
    }
    closePages();
  }
}

// Module 1021 with SIM detail builds one number row, no duplicate, and the new/old user block.
TEST_F(ProductDetailTest, Module1021HasOneNumberRowAndTheBroadbandUserForm) {
  NewProductDetailVC *page =
      openDetail(detailReply("1021", {{"simDetail", simDetail({simPackage("A"), simPackage("B")})}}));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(viewsTagged(page->view(), Tag::kNumberRowTag), 1);
  EXPECT_EQ(viewsTagged(page->view(), Tag::kNewOldUserTag), 1);
  EXPECT_NE(page->blockWithTag(Tag::kNewOldUserTag), nullptr);
}

// The evaluation block's summary, its height with and without an evaluation cell, and its
// full-size button are checked for several count pairs and both reply orders. A null or empty
// evaluation list is then checked for what is asked again.
TEST_F(ProductDetailTest, EvaluationBlockSummaryAndRetry) {
  struct Case {
    const char *name;
    QVariantMap result;
    bool evaluationFirst;
    QString summary;
    bool cellAndMore;
  };
  // Three evaluations with two good give a rate of 2 / 3 = 66.67% to two decimals.
  const QVariantMap threeTwo{{"evaluateCount", "3"}, {"evaluateNiceCount", "2"}};
  // Each case gives the product's evaluateResult, which reply answers first, the summary text, and
  // whether the cell and the more row are shown. A nice count above the total is capped at
  // 100.00%, counts past 32 bits must not wrap (3000000000 with 1500000000 gives 50.00%), and a
  // negative total reads as none.
  const std::vector<Case> cases = {
      {"three, two good, evaluation later", threeTwo, false, "共3人评价,好评率66.67%", true},
      {"three, two good, evaluation first", threeTwo, true, "共3人评价,好评率66.67%", true},
      {"none", {{"evaluateCount", "0"}, {"evaluateNiceCount", "0"}}, true, "共0人评价,好评率0%", false},
      {"summary missing", {}, false, "共0人评价,好评率0%", false},
      {"more good than evaluated: the rate stops at 100",
       {{"evaluateCount", "3"}, {"evaluateNiceCount", "7"}},
       true,
       "共3人评价,好评率100.00%",
       true},
      {"counts past 32 bits",
       {{"evaluateCount", "3000000000"}, {"evaluateNiceCount", "1500000000"}},
       true,
       "共3000000000人评价,好评率50.00%",
       true},
      {"a total below 0 counts as none",
       {{"evaluateCount", "-3"}, {"evaluateNiceCount", "2"}},
       true,
       "共0人评价,好评率0%",
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QVariantMap record = product();
    record.insert("evaluateResult", c.result);
    // When the detail should come first, the evaluation reply is held back. Otherwise openDetail
    // waits with evaluationShown until the evaluation has been shown.
    devserver::ReplyOverride evaluation = evaluations(QVariantList{oneEvaluation()});
    evaluation.held = !c.evaluationFirst;
    NewProductDetailVC *page =
        openDetail(detailReply("1005", {}, record), {{"productId", "10245"}}, evaluation,
                   c.evaluationFirst ? std::function<bool(NewProductDetailVC &)>(evaluationShown) : nullptr);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->firstframe() != nullptr; }, kWaitMs));
    EXPECT_EQ(page->firstframe()->evaluateModel().evaluateContent, "很好");
    // A cell height only counts when the evaluation arrived before the detail built the block.
    const double cellHeight = c.evaluationFirst ? page->firstframe()->cellHeight() : 0;
    View *block = page->blockWithTag(Tag::kEvaluateTag);
    ASSERT_NE(block, nullptr);
    // With evaluations, the block is the 44-point heading plus the cell, 2, and a 33-point more
    // row. With none, only the heading stays.
    EXPECT_DOUBLE_EQ(block->frame().height(), c.cellAndMore ? 44 + cellHeight + 2 + 33 : 44);
    // The evaluation cell exists only when there are evaluations and the evaluation reply came
    // first.
    EXPECT_EQ(block->findChildren<EvaluateCell *>().size(), c.cellAndMore && c.evaluationFirst ? 1 : 0);
    const auto labels = block->findChildren<Label *>(Qt::FindDirectChildrenOnly);
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](Label *l) { return l->text() == c.summary; }));
    EXPECT_DOUBLE_EQ(contentHeight(page), page->offsetY());
    // A tap anywhere on the block (the clear button over it) opens the
    // evaluations page.
    const auto buttons = block->findChildren<Button *>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(buttons.isEmpty());
    // The last direct button child covers the whole block, so a click at (5, 5) lands on it.
    EXPECT_EQ(buttons.last()->frame(), block->bounds());
    QTest::mouseClick(buttons.last(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return nav->viewControllers().last()->objectName() == "ProductEvaluationVC"; }));
    closePages();
  }

  // The second part changes the evaluation list itself: a null list must cause exactly one more
  // qm0030, and an empty one a no-more notice with no retry.
  struct Retry {
    const char *name;
    QVariant evaluates;
    QStringList codes;
    bool saysNoMore;
  };
  const std::vector<Retry> retries = {
      {"null: one retry of every kind, then no more", jsonNull(), {"qm0011", "qm0030", "qm0030"}, false},
      {"empty", QVariantList{}, {"qm0011", "qm0030"}, true},
  };
  // Each retry case opens a module 1004 page with the detail held until the predicate below is
  // true.
  for (const Retry &r : retries) {
    SCOPED_TRACE(r.name);
    server.clearRequests();
    // The evaluations answer first: the detail waits until the page has
    // asked again ("null") or said there are no more ("empty"). The first two
    // requests reach the server before either, so their count alone would
    // release the detail early.
    const auto evaluationsAnswered = [&](NewProductDetailVC &shown) {
      return r.saysNoMore ? pageOverlayTexts(&shown).contains("没有更多评论了！")
                          : server.requests().size() >= r.codes.size();
    };
    NewProductDetailVC *page = openDetail(detailReply("1004"), {{"productId", "10245"}},
                                          evaluations(r.evaluates), evaluationsAnswered);
    ASSERT_NE(page, nullptr);
    // Waits for answers to every expected request: three for the null list, two for the empty one.
    EXPECT_TRUE(waitForAnswers(static_cast<int>(r.codes.size())));
    // No later retry on the way.
    EXPECT_TRUE(waitForLastSends());
    QStringList codes = businessCodes();
    // Sorted so that the comparison does not depend on which request went out first.
    codes.sort();
    EXPECT_EQ(codes, r.codes);
    if (r.codes.size() == 3) {
      // The retry is the later evaluation request.
      int retry = -1;
      const QList<devserver::RecordedRequest> sent = server.requests();
      for (int i = 0; i < sent.size(); ++i) {
        if (sent.at(i).bizCode == "qm0030") retry = i;
      }
      ASSERT_GE(retry, 0);
      // The retry sends productType empty, unlike the first request's "1", and the page counts two
      // evaluation requests.
      EXPECT_EQ(sentBody(retry).value("productType"), "");
      EXPECT_EQ(page->pingjiaFlag(), 2);
    }
    // The no-more notice was seen while the page was opening, and only for the empty list.
    EXPECT_EQ(openingOverlayTexts.contains("没有更多评论了！"), r.saysNoMore);
    // Neither case leaves an evaluation to show, so no first evaluation view is made.
    EXPECT_FALSE(page->firstframe() != nullptr);
    closePages();
  }
}

// A detail reply with code "9999" shows its message in an overlay, or a fixed text when the
// message is null or missing. It also puts one picture in the content view and leaves out the
// evaluation block.
TEST_F(ProductDetailTest, FailedDetailShowsMessageAndTheEmptyPicture) {
  struct Case {
    const char *name;
    QVariant message;
    QString shown;
  };
  const std::vector<Case> cases = {
      {"server message", "商品已下架", "商品已下架"},
      {"null message", jsonNull(), "没有找到产品信息！"},
      {"no message", QVariant(), "没有找到产品信息！"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The evaluation reply is a normal one, so only the failed detail decides what is shown.
    server.setOverride("qm0011", answer("9999", c.message));
    server.setOverride("qm0030", evaluations(QVariantList{oneEvaluation()}));
    // Requests are counted from here, so the wait below needs this page's two answers.
    const int before = static_cast<int>(server.requests().size());
    // The page is made through the registry and pushed by hand, because openDetail waits for a
    // filled page and this one never gets one.
    auto *page = qobject_cast<NewProductDetailVC *>(ScreenRegistry::create(
        "NewProductDetailVC", {{ScreenRegistry::kParamsArgument, QVariantMap{{"productId", "1"}}}}));
    nav->pushViewController(page, false);
    ASSERT_TRUE(waitForAnswers(before + 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageOverlayTexts(page).contains(c.shown); }, kWaitMs));
    // Exactly one image view with an image loaded: the empty-page picture.
    const auto pictures = page->mainScrollView()->contentView()->findChildren<ImageView *>();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_FALSE(pictures.first()->image().isNull());
    EXPECT_EQ(page->blockWithTag(Tag::kEvaluateTag), nullptr);
    closePages();
  }
}

// Malformed replies must still build a page: null or wrongly typed fields, pictures that do not
// decode, and null rows. Only the pager's picture count is compared.
TEST_F(ProductDetailTest, BadInputShowsWhatItCan) {
  struct Case {
    const char *name;
    QVariantMap reply;
    int pictures;
  };
  QVariantMap noImages = product();
  noImages.insert("imgURLs", jsonNull());
  QVariantMap wrongTypes = product();
  wrongTypes.insert("imgURLs", "not a list");
  // Every field here has a type the page does not expect: a string for the image list, a map for
  // gifts, a number for recommendations, a string for evaluateResult, and a list for the name.
  wrongTypes.insert("gifts", QVariantMap{{"giftDetail", "x"}});
  wrongTypes.insert("maybeYourLiker", 7);
  wrongTypes.insert("evaluateResult", "x");
  wrongTypes.insert("name", QVariantList{1});
  QVariantMap emptyImages = product();
  emptyImages.insert("imgURLs", QVariantList{});
  QVariantMap brokenPictures = product();
  // A URL that answers with JSON, a file URL and a null still each get a 200-high picture slot,
  // three in all.
  brokenPictures.insert("imgURLs",
                        QVariantList{server.baseUrl() + "mapp/json.do", "file:///etc/passwd", jsonNull()});
  const std::vector<Case> cases = {
      {"no images", detailReply("1004", {{"phoneDetail", phoneDetail()}}, noImages), 0},
      {"wrong types", detailReply("1004", {{"phoneDetail", "x"}, {"simDetail", 3}}, wrongTypes), 0},
      {"empty image list", detailReply("1004", {}, emptyImages), 0},
      {"pictures that do not decode", detailReply("1004", {}, brokenPictures), 3},
      {"null rows",
       detailReply("1004",
                   {{"phoneDetail",
                     QVariantMap{{"propertyList", QVariantList{QVariantMap{{"propertyName", "颜色"},
                                                                           {"propertyValueList", jsonNull()}},
                                                               jsonNull()}},
                                 {"skuList", jsonNull()}}}}),
       2},
      {"product a text", detailReply("1004", {{"productDetail", "x"}}), 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewProductDetailVC *page = openDetail(c.reply);
    ASSERT_NE(page, nullptr);
    // Lets queued work from the build run before counting.
    runNextTurn();
    int pagerPictures = 0;
    for (ImageView *picture : page->mainScrollView()->findChildren<ImageView *>()) {
      // Pager pictures are told apart from other image views by their 200-point height.
      if (picture->frame().height() == 200) ++pagerPictures;
    }
    EXPECT_EQ(pagerPictures, c.pictures);
    // When the page built any blocks, the running offset must still match the content height.
    if (page->offsetY() > 0) {
      EXPECT_DOUBLE_EQ(contentHeight(page), page->offsetY());
    }
    closePages();
  }
}

// Tapping a pager picture opens one full-screen zoom view showing that picture, and a tap on the
// zoom hides it. Tapping again reuses the same zoom.
TEST_F(ProductDetailTest, PicturesZoomFullScreen) {
  NewProductDetailVC *page = openDetail(detailReply("1004"));
  ASSERT_NE(page, nullptr);
  // The default product has two image URLs.
  EXPECT_EQ(page->imgUrls().size(), 2);
  const QList<ImageView *> pictures = pagerPictures(page, 2);
  ASSERT_EQ(pictures.size(), 2);

  tap(pictures[0]);
  View *zoom = page->view()->viewWithTag(Tag::kZoomTag);
  ASSERT_NE(zoom, nullptr);
  EXPECT_FALSE(zoom->hidden());
  // The zoom covers the whole screen, and its image is centred in it.
  EXPECT_EQ(zoom->frame(), QRectF(QPointF(0, 0), ApplicationWindow::screenSize()));
  auto *shown = zoom->findChild<ImageView *>();
  EXPECT_EQ(shown->image().bitmap(), pictures[0]->image().bitmap());
  EXPECT_EQ(shown->frame().center(), zoom->bounds().center());

  tap(zoom);
  EXPECT_TRUE(zoom->hidden());
  tap(pictures[0]);
  EXPECT_FALSE(zoom->hidden());
  // A second open reuses the hidden zoom instead of adding another.
  EXPECT_EQ(viewsTagged(page->view(), Tag::kZoomTag), 1);
}

// A product link opened through UrlParser pushes a detail page with every query pair in its
// params. Once the detail has arrived the page shows the phone price and two SKUs.
TEST_F(ProductDetailTest, ProductLinkThroughTheRouterOpensTheFilledPage) {
  server.setOverride("qm0011", answer("0000", "ok", detailReply("1004", {{"phoneDetail", phoneDetail()}})));
  server.setOverride("qm0030", evaluations(QVariantList{}));
  // The title is percent-encoded in the link and must reach params decoded.
  UrlParser::gotoNewVCWithUrl_VC(productLink("10245", "&moduleId=1004&title=%E6%89%8B%E6%9C%BA"), home);
  ASSERT_TRUE(QTest::qWaitFor([&] { return nav->viewControllers().size() == 2; }));
  auto *page = qobject_cast<NewProductDetailVC *>(nav->viewControllers().last());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->params(), (QVariantMap{{"productId", "10245"}, {"moduleId", "1004"}, {"title", "手机"}}));
  ASSERT_TRUE(waitForAnswers(2));
  // The evaluation may answer first and take the overlay away: wait for the detail itself.
  ASSERT_TRUE(QTest::qWaitFor([page] { return !page->productDetailDict().isEmpty(); }, kWaitMs));
  EXPECT_EQ(page->moduleId(), "1004");
  ASSERT_NE(label(page, Tag::kPriceLabelTag), nullptr);
  EXPECT_EQ(label(page, Tag::kPriceLabelTag)->text(), "裸机价:¥2999.00元");
  // The SKU list comes from the default phoneDetail.
  EXPECT_EQ(page->skuList().size(), 2);
}

// A page that leaves before either reply arrives must ignore both. Otherwise it would keep the
// product, record its module, count a new evaluation request, send a retry or load a view for a
// notice. The page may leave from the top or from beneath another screen.
TEST_F(ProductDetailTest, ReplyAfterThePageLeftChangesNothing) {
  struct Case {
    const char *name;
    bool beneathAnother;  // a screen lay over the page as it left
    QString detailCode;
  };
  const std::vector<Case> cases = {
      {"left from the top", false, "0000"},
      {"left from beneath another screen", true, "0000"},
      {"left from beneath another screen, product refused", true, "9999"},
  };
  // The shared dispatcher whose target is checked after the page has left.
  bussineDataService &service = bussineDataService::sharedDataService();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    // Answers a standing page would act on: a detail it keeps (its product
    // null, so keeping it needs no view), or a refusal it shows; and no
    // evaluation list, which it asks for again.
    server.setOverride(
        "qm0011", answer(c.detailCode, "没有该产品", detailReply("1004", {{"productDetail", jsonNull()}})));
    // A null evaluation list, which a standing page would answer with one retry.
    server.setOverride("qm0030", evaluations(jsonNull()));
    // Captures the log, where the dispatcher's lines show that each reply was handled.
    LogCapture log;
    auto *created = qobject_cast<NewProductDetailVC *>(ScreenRegistry::create(
        "NewProductDetailVC", {{ScreenRegistry::kParamsArgument, QVariantMap{{"productId", "1"}}}}));
    ASSERT_NE(created, nullptr);
    // In and out before the event loop turns: both answers come after it left.
    nav->pushViewController(created, false);
    // A second screen pushed on top means the page never sees itself disappear when the stack is
    // popped.
    if (c.beneathAnother) nav->pushViewController(new NamedScreen("ProductEvaluationVC"), false);
    nav->popToRootViewControllerAnimated(false);
    // Held past its view, so the dispatcher's weak target does not let go of it by itself.
    std::unique_ptr<NewProductDetailVC> page(created);
    // Detaching from the parent means only the unique_ptr owns the page. It is then deleted at the
    // end of the case, not with a view.
    page->setParent(nullptr);
    // From the top it stops being the target; from beneath it saw no
    // disappearance as it left, and only its reply handlers keep it out.
    EXPECT_EQ(service.target() == static_cast<HttpBackDelegate *>(page.get()), c.beneathAnother);

    // The dispatcher logs each result just before handing it on.
    const auto handled = [&log](const char *code) {
      return !log.lines.filter(QStringLiteral("\"bussineCode\":\"%1\"").arg(code)).isEmpty();
    };
    // Both replies must have been logged, meaning they were handed on, before any state is
    // checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled("qm0011") && handled("qm0030"); }, kWaitMs));
    // A request sent again would keep the overlay up until it is answered.
    EXPECT_TRUE(QTest::qWaitFor([] { return !requestRunning(); }, kWaitMs));
    // Still only the two first requests: no retry was sent.
    EXPECT_EQ(businessCodes().size(), 2);
    // The evaluation counter stays at its first value, so the null list was ignored.
    EXPECT_EQ(page->pingjiaFlag(), 1);
    EXPECT_TRUE(page->productDetailDict().isEmpty());
    EXPECT_TRUE(page->moduleId().isEmpty());
    // A notice would have loaded a new view for itself.
    EXPECT_FALSE(page->isViewLoaded());
  }
}

// backAction empties the page's link parameters, number, package, product and SKU, and the popped
// page is then deleted, leaving only the root screen.
TEST_F(ProductDetailTest, ReturnClearsTheChoicesAndANewPageStartsEmpty) {
  NewProductDetailVC *page = openDetail(detailReply("1002", {{"simDetail", simDetail({simPackage("A")})}}));
  ASSERT_NE(page, nullptr);
  // Sets a number and a SKU so that clearing them on return can be seen.
  page->setPhoneNumberInfoDict({{"phoneNum", "13800000000"}});
  page->setSkuId("S1");
  ASSERT_FALSE(page->SIMPackageInfoDict().isEmpty());
  // QPointer becomes null once the page is deleted, which the wait below relies on.
  QPointer<NewProductDetailVC> gone = page;
  page->backAction();
  EXPECT_TRUE(page->params().isEmpty());
  EXPECT_TRUE(page->phoneNumberInfoDict().isEmpty());
  EXPECT_TRUE(page->SIMPackageInfoDict().isEmpty());
  EXPECT_TRUE(page->productDetailDict().isEmpty());
  EXPECT_TRUE(page->skuId().isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }));
  EXPECT_EQ(nav->viewControllers().size(), 1);
}

// Scrolling more than 80 points past the pull hint's bottom adds the web view block once, at the
// old offset and as tall as the scroll view. After that the page follows the web content's height.
TEST_F(ProductDetailTest, PullingPastTheHintLoadsThePictureAndTextPageOnce) {
  NewProductDetailVC *page = openDetail(detailReply("1004", {{"phoneDetail", phoneDetail()}}));
  ASSERT_NE(page, nullptr);
  ScrollView *scroll = page->mainScrollView();
  View *hint = page->blockWithTag(Tag::kPullHintTag);
  // The load point is the hint's bottom plus 80 minus the scroll view's height. A hint bottom at
  // 1000 with a 568-high scroll view gives 432.
  const double threshold = hint->frame().bottom() + 80 - scroll->frame().height();
  const double before = page->offsetY();

  // Exactly at the threshold nothing loads. One point more does.
  scroll->setContentOffset(QPointF(0, threshold));
  EXPECT_EQ(page->blockWithTag(Tag::kWebViewTag), nullptr);
  scroll->setContentOffset(QPointF(0, threshold + 1));
  View *web = page->blockWithTag(Tag::kWebViewTag);
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->frame(),
            QRectF(0, before, ApplicationWindow::screenSize().width(), scroll->frame().height()));
  // The running offset grows by the web view's height, the scroll view's height here.
  EXPECT_DOUBLE_EQ(page->offsetY(), before + scroll->frame().height());
  EXPECT_TRUE(page->ifAlreadyHavaWebView());
  // Scrolling further past the threshold must not add a second web view.
  scroll->setContentOffset(QPointF(0, threshold + 200));
  EXPECT_EQ(viewsTagged(page->view(), Tag::kWebViewTag), 1);

  // The page grows with the web page's content while it is followed.
  page->webContentHeightChanged(2000);
  // A content height of 2000 resizes the web view and moves the offset and the content height to
  // the old offset plus 2000.
  EXPECT_DOUBLE_EQ(web->frame().height(), 2000);
  EXPECT_DOUBLE_EQ(page->offsetY(), before + 2000);
  EXPECT_DOUBLE_EQ(contentHeight(page), before + 2000);
}

// Compares the window with reference pictures for four module layouts on two screen widths, at the
// top, at 320 down and at the end. The end must not load the web view.
TEST_F(ProductDetailTest, Screenshots) {
  struct Shot {
    const char *name;
    QString module;
    QVariantMap extra;
    bool closeGifts;
  };
  const std::vector<Shot> shots = {
      {"phone", "1004", {{"phoneDetail", phoneDetail(5, 2)}}, false},
      {"sim-card", "1002", {{"simDetail", simDetail({simPackage("畅聊卡 38元")})}}, false},
      {"broadband", "1011", {{"netDetail", QVariantMap{}}}, false},
      {"phone-gifts-closed", "1004", {{"phoneDetail", phoneDetail(5, 2)}}, true},
  };
  // Each width rebuilds the navigation stack after the new screen size is set.
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    ApplicationWindow::setScreenSize(screen);
    makeStack();
    for (const Shot &shot : shots) {
      SCOPED_TRACE(shot.name);
      // The evaluation first, so that the block shows it.
      NewProductDetailVC *page = openDetail(detailReply(shot.module, shot.extra), {{"productId", "10245"}},
                                            evaluations(QVariantList{oneEvaluation()}), evaluationShown);
      ASSERT_NE(page, nullptr);
      // Waits until no 200-high pager picture is blank, because one still loading would differ
      // from the reference picture.
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            for (ImageView *picture : page->mainScrollView()->findChildren<ImageView *>()) {
              if (picture->frame().height() == 200 && picture->image().isNull()) return false;
            }
            return true;
          },
          kWaitMs));
      if (shot.closeGifts) tap(page->giftsHeader()->button());
      // Hides progress overlays so that they are not drawn in the picture.
      ProgressHUD::hideAllHUDsForView(page->view(), false);
      runNextTurn();
      // Picture names hold the shot name and the screen width, for example
      // product-detail-phone-320.
      const QString base = QStringLiteral("product-detail-%1-%2").arg(shot.name).arg(screen.width());
      EXPECT_TRUE(windowMatchesReferencePicture(base));
      // The lower half: option rows, evaluation, recommendations.
      page->mainScrollView()->setContentOffset(QPointF(0, 320));
      runNextTurn();
      EXPECT_TRUE(windowMatchesReferencePicture(base + "-lower"));
      // The end: evaluation, recommendations and the pull-up hint.
      page->mainScrollView()->setContentOffset(page->mainScrollView()->maximumContentOffset());
      runNextTurn();
      // The content ends 10 below the hint, while loading needs 80 past it, so reaching the end
      // never adds the web view.
      EXPECT_EQ(page->blockWithTag(Tag::kWebViewTag), nullptr);
      EXPECT_TRUE(windowMatchesReferencePicture(base + "-end"));
      closePages();
    }
  }
}

// Touching colour and memory buttons builds the chosen id list and looks up the SKU it names. The
// SKU then sets the prices, the stock badge, the sold-out notice and the insurance row. A choice
// naming no SKU keeps the last one.
TEST_F(ProductDetailTest, ColourAndSecondValueChooseTheSku) {
  const QVariant null = jsonNull();
  // Colours 101, 102; memories 201 to 204. No SKU has 204, three have 101.
  const QVariantList skus{
      sku("S11", {"101", "201"}, "11", "2799.00", "2999.00", QVariant("30")),
      sku("S12", {"101", "202"}, "10", "3199.50", "3499.00", QVariant("0.5")),
      sku("S21", {"201", "102"}, "0", "2699.00", "2899.00", null),
      sku("S22", {"102", "202"}, "很多", "2698.00", "2898.00", QVariant("0")),
      sku("S23", {"102", "203"}, "5", "3099.00", "3299.00", std::nullopt),
      sku("S13", {"101", "203"}, 1, "3599.90", "3799.00", QVariant("9.9")),
  };
  // One touch: the row and value id touched, the expected chosen ids in order, the expected SKU,
  // the badge image, whether the sold-out notice shows, and the insurance fee text.
  struct Step {
    const char *touch;
    int row;
    int id;
    QStringList chosenIds;
    QString skuId;  // empty: none chosen yet
    const char *badge;
    bool soldOut;
    QString fee;  // empty: no insurance row
  };
  const int colour = Tag::kColourRowTag;
  const int memory = Tag::kSecondOptionRowTag;
  // Touching another value in a row removes that row's old id and appends the new one. So after
  // {"101", "202"}, colour 102 gives {"202", "102"}. SKU matching ignores order, so {"102", "201"}
  // finds S21 stored as {"201", "102"}. Stock above 10 shows the y badge, 1 to 10 the s badge, and
  // 0 or non-numeric stock the w badge with the sold-out notice.
  const std::vector<Step> steps = {
      {"colour alone names three SKUs", colour, 101, {"101"}, "", "lable_content_sku_y", false, ""},
      {"11 in stock, premium 30",
       memory,
       201,
       {"101", "201"},
       "S11",
       "lable_content_sku_y",
       false,
       "服务费30元/年"},
      {"10 left, premium 0.5", memory, 202, {"101", "202"}, "S12", "lable_content_sku_s", false, ""},
      {"the chosen value again", memory, 202, {"101", "202"}, "S12", "lable_content_sku_s", false, ""},
      {"stock not a number, premium 0", colour, 102, {"202", "102"}, "S22", "lable_content_sku_w", true, ""},
      {"none left, premium null", memory, 201, {"102", "201"}, "S21", "lable_content_sku_w", true, ""},
      {"no SKU: the last stays", memory, 204, {"102", "204"}, "S21", "lable_content_sku_w", false, ""},
      {"5 left, no premium", memory, 203, {"102", "203"}, "S23", "lable_content_sku_s", false, ""},
      {"1 left (a number), premium 9.9",
       colour,
       101,
       {"203", "101"},
       "S13",
       "lable_content_sku_s",
       false,
       "服务费9.9元/年"},
  };
  // The phone's list-price label is hidden and stays so; the contract
  // phone's shows the SKU's list price.
  for (const QString &module : {QStringLiteral("1001"), QStringLiteral("1004")}) {
    SCOPED_TRACE(module.toStdString());
    NewProductDetailVC *page = openDetail(detailReply(module, {{"phoneDetail", phoneWithSkus(2, 4, skus)}}));
    ASSERT_NE(page, nullptr);
    // Only module 1004 keeps the list-price label hidden, even when a SKU gives it a text.
    const bool listHidden = module == "1004";
    // No SKU is chosen before any touch, because the colour row has two values and so nothing is
    // picked at once.
    EXPECT_TRUE(page->productInfo().isEmpty());
    for (const Step &step : steps) {
      SCOPED_TRACE(step.touch);
      Button *button = valueButton(page, step.row, step.id);
      ASSERT_NE(button, nullptr);
      tapInPage(page, button);
      EXPECT_EQ(page->selectedPropetryList(), step.chosenIds);
      // One chosen button per row: the touched one.
      for (Button *other : buttonsOf(page->blockWithTag(step.row)))
        EXPECT_EQ(other->isSelected(), other == button);
      // The touched button becomes the row's chosen button, for the colour row or the second row.
      EXPECT_EQ(step.row == colour ? page->selectedColorBtn() : page->selectedMemoryBtn(), button);
      EXPECT_EQ(page->skuId(), step.skuId);
      EXPECT_EQ(page->productInfo().value("skuId").toString(), step.skuId);
      QVariantMap chosen;
      for (const QVariant &record : skus) {
        if (record.toMap().value("skuId") == step.skuId) chosen = record.toMap();
      }
      Label *price = label(page, Tag::kPriceLabelTag);
      Label *listPrice = label(page, Tag::kListPriceLabelTag);
      // Until a SKU is found, the price label keeps the module's opening text.
      if (step.skuId.isEmpty()) {
        EXPECT_EQ(price->text(), module == "1001" ? "折扣价:¥2799.10元" : "裸机价:¥2999.00元");
      } else {
        // Both prices are the SKU's strings as given, between fixed prefix and suffix texts.
        EXPECT_EQ(price->text(), "折扣价:¥" + chosen.value("discountPrice").toString() + "元");
        EXPECT_EQ(listPrice->text(), "原价:¥" + chosen.value("sailPrice").toString() + "元");
      }
      EXPECT_EQ(listPrice->hidden(), listHidden);
      EXPECT_TRUE(badgeShows(page, step.badge));
      // The sold-out notice must match this step alone: it shows after S22 and S21 but not on the
      // step that keeps S21.
      EXPECT_EQ(pageOverlayTexts(page).contains("该商品已售罄！"), step.soldOut);
      // Hides overlays so that the next step's notice check starts from none.
      ProgressHUD::hideAllHUDsForView(page->view(), false);
      View *insurance = page->blockWithTag(Tag::kInsuranceTag);
      EXPECT_EQ(insurance != nullptr, !step.fee.isEmpty());
      if (insurance != nullptr) {
        const auto labels = insurance->findChildren<Label *>();
        EXPECT_TRUE(
            std::any_of(labels.begin(), labels.end(), [&](Label *l) { return l->text() == step.fee; }));
      }
      // Adding or removing the insurance row must keep the running offset equal to the content
      // height.
      EXPECT_DOUBLE_EQ(contentHeight(page), page->offsetY());
    }
    // The lookup on its own, for any list of ids.
    EXPECT_EQ(page->SelectProductsByPropetrys({}).size(), skus.size());
    // Filtering by "101" finds the three SKUs that contain it: S11, S12 and S13.
    EXPECT_EQ(page->SelectProductsByPropetrys({"101"}).size(), 3);
    EXPECT_EQ(page->makeSureSkuId({"201", "102"}), std::optional<QString>("S21"));
    // makeSureSkuId gives no id when several SKUs match, as with {"101"} here.
    EXPECT_EQ(page->makeSureSkuId({"101"}), std::nullopt);
    // It also gives none when no SKU matches, since no SKU has 204.
    EXPECT_EQ(page->makeSureSkuId({"102", "204"}), std::nullopt);
    closePages();
  }
}

// With one value in each row, both are chosen at once and the only SKU is picked while the page is
// built. That sets prices, badge, sold-out notice and insurance row before any touch.
TEST_F(ProductDetailTest, OneSkuIsChosenBeforeAnyTouch) {
  struct Case {
    const char *name;
    QVariant inventory;
    std::optional<QVariant> premium;
    const char *badge;
    bool soldOut;
    bool insurance;
  };
  // Stock of 0, below 0 or missing shows the w badge and the sold-out notice. A premium of 30, or
  // the number 12, brings the insurance row, while 0, null or none does not.
  const std::vector<Case> cases = {
      {"10 left, no premium", "10", std::nullopt, "lable_content_sku_s", false, false},
      {"11 in stock, premium 30", "11", QVariant("30"), "lable_content_sku_y", false, true},
      {"none left, premium 0", "0", QVariant("0"), "lable_content_sku_w", true, false},
      {"below none, premium null", "-3", jsonNull(), "lable_content_sku_w", true, false},
      {"no stock given, premium a number", QVariant(), QVariant(12), "lable_content_sku_w", true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A single SKU using ids 101 and 201, the only values phoneWithSkus(1, 1) gives its two rows.
    const QVariantList skus{sku("S1", {"101", "201"}, c.inventory, "1999.00", "2199.00", c.premium)};
    NewProductDetailVC *page = openDetail(detailReply("1005", {{"phoneDetail", phoneWithSkus(1, 1, skus)}}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->skuId(), "S1");
    EXPECT_EQ(page->productInfo().value("skuId"), "S1");
    EXPECT_EQ(page->selectedPropetryList(), (QStringList{"101", "201"}));
    EXPECT_EQ(label(page, Tag::kPriceLabelTag)->text(), "折扣价:¥1999.00元");
    EXPECT_EQ(label(page, Tag::kListPriceLabelTag)->text(), "原价:¥2199.00元");
    EXPECT_TRUE(badgeShows(page, c.badge));
    // The notice came up while the page was opening, so the texts captured then are checked.
    EXPECT_EQ(openingOverlayTexts.contains("该商品已售罄！"), c.soldOut);
    View *insurance = page->blockWithTag(Tag::kInsuranceTag);
    // ASSERT, because the frame checks below depend on which layout was built.
    ASSERT_EQ(insurance != nullptr, c.insurance);
    View *second = page->blockWithTag(Tag::kSecondOptionRowTag);
    View *evaluation = page->blockWithTag(Tag::kEvaluateTag);
    if (insurance != nullptr) {
      // Chosen while the page was built: 10 below the rows, the evaluation
      // block 10 below it.
      EXPECT_EQ(insurance->frame(),
                QRectF(0, second->frame().bottom() + 10, ApplicationWindow::screenSize().width(), 44));
      // A row built with the page gets the normal 10-point gaps, unlike a row inserted later.
      EXPECT_DOUBLE_EQ(evaluation->frame().y(), insurance->frame().bottom() + 10);
    } else {
      EXPECT_DOUBLE_EQ(evaluation->frame().y(), second->frame().bottom() + 10);
    }
    EXPECT_DOUBLE_EQ(contentHeight(page), page->offsetY());
    closePages();
  }
}

// A row inserted by choosing a SKU with a premium goes 2 points above the evaluation block, and
// the blocks below close up to 5-point gaps. A gifts toggle moves it with the others, and choosing
// a SKU without a premium removes it and moves the blocks back up by 44.
TEST_F(ProductDetailTest, InsuranceRowGoesAboveTheEvaluationAndRestacksTheBlocksBelow) {
  struct Case {
    const char *name;
    bool recommendations;
    bool closeGifts;
  };
  const std::vector<Case> cases = {
      {"recommendations, gifts open", true, false},
      {"recommendations, gifts closed", true, true},
      {"no recommendations", false, false},
  };
  // A has a premium of 20, and B has a null one, which gives no row.
  const QVariantList skus{sku("A", {"101", "201"}, "20", "2799.00", "2999.00", QVariant("20")),
                          sku("B", {"101", "202"}, "20", "2799.00", "2999.00", jsonNull())};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QVariantMap record = product();
    if (!c.recommendations) record.insert("maybeYourLiker", QVariantList{});
    NewProductDetailVC *page =
        openDetail(detailReply("1004", {{"phoneDetail", phoneWithSkus(1, 2, skus)}}, record));
    ASSERT_NE(page, nullptr);
    // With the gifts closed, the blocks below carry a -giftsHeight shift that the new row must
    // take as well.
    if (c.closeGifts) tap(page->giftsHeader()->button());
    const double width = ApplicationWindow::screenSize().width();
    const double gifts = c.closeGifts ? page->giftsHeight() : 0;
    View *evaluation = page->blockWithTag(Tag::kEvaluateTag);
    View *liked = page->blockWithTag(Tag::kRecommendTag);
    View *hint = page->blockWithTag(Tag::kPullHintTag);
    ASSERT_EQ(liked != nullptr, c.recommendations);
    // The evaluation block's frame y and the page offset before the row is inserted.
    const double evaluationY = evaluation->frame().y();
    const double offset = page->offsetY();

    tapInPage(page, valueButton(page, Tag::kSecondOptionRowTag, 201));
    View *insurance = page->blockWithTag(Tag::kInsuranceTag);
    ASSERT_NE(insurance, nullptr);
    // The row takes the evaluation block's old top less 2, and the evaluation moves to the row's
    // bottom plus 2. Its frame y grows from Y to Y + 44.
    EXPECT_EQ(insurance->frame(), QRectF(0, evaluationY - 2, width, 44));
    // The new row's transform matches the closed-gifts shift of its neighbours, or 0 when the
    // gifts are open.
    EXPECT_DOUBLE_EQ(insurance->transform().ty(), -gifts);
    EXPECT_DOUBLE_EQ(evaluation->frame().y(), insurance->frame().bottom() + 2);
    if (liked != nullptr) {
      // After insertion the recommendations and the hint sit 5 apart instead of 10.
      EXPECT_EQ(liked->frame(), QRectF(0, evaluation->frame().bottom() + 5, width, 135));
      EXPECT_EQ(hint->frame(), QRectF(0, liked->frame().bottom() + 5, width, 44));
    } else {
      EXPECT_EQ(hint->frame(), QRectF(0, evaluation->frame().bottom() + 10, width, 44));
    }
    // The offset and the content height both grow by 54.
    EXPECT_DOUBLE_EQ(page->offsetY(), offset + 54);
    EXPECT_DOUBLE_EQ(contentHeight(page), offset + 54);
    // Its title, fee and check box.
    const auto labels = insurance->findChildren<Label *>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), "参加意外保险");
    // The title label spans the row, and the fee label sits over it at x 105, 100 wide.
    EXPECT_EQ(labels[0]->frame(), QRectF(0, 0, width, 44));
    EXPECT_EQ(labels[1]->text(), "服务费20元/年");
    EXPECT_EQ(labels[1]->frame(), QRectF(105, 0, 100, 44));
    const auto boxes = insurance->findChildren<Button *>();
    ASSERT_EQ(boxes.size(), 1);
    // The check box is 76 × 25, from 90 points before the right edge and 9 from the top.
    EXPECT_EQ(boxes[0]->frame(), QRectF(width - 90, 9, 76, 25));
    EXPECT_FALSE(boxes[0]->currentImage().isNull());
    // Selected and normal states must show different pictures, or a tick could not be seen.
    EXPECT_NE(boxes[0]->imageForState(Button::Selected).bitmap(),
              boxes[0]->imageForState(Button::Normal).bitmap());

    // The gifts heading moves the row with the blocks around it.
    const double rowShown = shownY(insurance);
    tap(page->giftsHeader()->button());
    // Closing the gifts moves the row up by giftsHeight, and opening them moves it down.
    const double moved = c.closeGifts ? page->giftsHeight() : -page->giftsHeight();
    EXPECT_DOUBLE_EQ(shownY(insurance), rowShown + moved);
    // 46 = the row's 44 + the 2-point gap, kept through the toggle.
    EXPECT_DOUBLE_EQ(shownY(evaluation) - shownY(insurance), 46);
    tap(page->giftsHeader()->button());
    EXPECT_DOUBLE_EQ(shownY(insurance), rowShown);

    // Frame tops with the row present. The recommendations are missing in one case, hence the null
    // check.
    QMap<int, double> withRow;
    for (int tag : {Tag::kEvaluateTag, Tag::kRecommendTag, Tag::kPullHintTag}) {
      if (View *block = page->blockWithTag(tag)) withRow[tag] = block->frame().y();
    }
    tapInPage(page, valueButton(page, Tag::kSecondOptionRowTag, 202));
    EXPECT_EQ(page->blockWithTag(Tag::kInsuranceTag), nullptr);
    // Each remaining block's frame top goes up by the row's 44 points.
    for (auto it = withRow.begin(); it != withRow.end(); ++it)
      EXPECT_DOUBLE_EQ(page->blockWithTag(it.key())->frame().y(), it.value() - 44) << it.key();
    EXPECT_DOUBLE_EQ(page->offsetY(), offset + 10);
    EXPECT_DOUBLE_EQ(contentHeight(page), offset + 10);
    closePages();
  }
}

// The tick sets joinVixDrennic and takes the premium of the SKU chosen at that moment. Another SKU
// with a premium keeps the row, its fee text, the tick and the stored premium, while a SKU without
// one removes the row and clears the insurance.
TEST_F(ProductDetailTest, InsuranceTickFollowsTheBoxAndTheSku) {
  // A carries 20, B 35.5, C nothing.
  const QVariantList skus{sku("A", {"101", "201"}, "20", "2799.00", "2999.00", QVariant("20")),
                          sku("B", {"101", "202"}, "20", "2799.00", "2999.00", QVariant("35.5")),
                          sku("C", {"101", "203"}, "20", "2799.00", "2999.00", std::nullopt)};
  // A step is a tap on the box ("tick") or on a memory value id, then whether the row exists,
  // whether it is ticked, the stored premium and the fee text.
  struct Step {
    const char *touch;  // "tick" or a memory id
    bool row;
    bool ticked;
    // float, because ginsengPremium is compared with exact float values.
    float premium;
    const char *fee;
  };
  struct Case {
    const char *name;
    std::vector<Step> steps;
  };
  // In the second case, after moving from A to B, the fee still reads 20 and the premium stays 20.
  // Untick and tick again, and the premium becomes B's 35.5.
  const std::vector<Case> cases = {
      {"ticked twice: no insurance",
       {{"201", true, false, 0, "服务费20元/年"},
        {"tick", true, true, 20, "服务费20元/年"},
        {"tick", true, false, 0, "服务费20元/年"}}},
      {"another SKU with a premium keeps the row, its fee, the tick and the premium",
       {{"201", true, false, 0, "服务费20元/年"},
        {"tick", true, true, 20, "服务费20元/年"},
        {"202", true, true, 20, "服务费20元/年"},
        {"tick", true, false, 0, "服务费20元/年"},
        {"tick", true, true, 35.5f, "服务费20元/年"}}},
      {"a SKU without a premium drops the row and the insurance",
       {{"202", true, false, 0, "服务费35.5元/年"},
        {"tick", true, true, 35.5f, "服务费35.5元/年"},
        {"203", false, false, 0, ""},
        {"201", true, false, 0, "服务费20元/年"}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NewProductDetailVC *page = openDetail(detailReply("1001", {{"phoneDetail", phoneWithSkus(1, 3, skus)}}));
    ASSERT_NE(page, nullptr);
    // Nothing is ticked and no premium is stored before any touch.
    EXPECT_FALSE(page->joinVixDrennic());
    EXPECT_EQ(page->ginsengPremium(), 0.0f);
    for (const Step &step : c.steps) {
      SCOPED_TRACE(step.touch);
      View *insurance = page->blockWithTag(Tag::kInsuranceTag);
      if (QString(step.touch) == "tick") {
        ASSERT_NE(insurance, nullptr);
        tapInPage(page, insurance->findChild<Button *>());
      } else {
        tapInPage(page, valueButton(page, Tag::kSecondOptionRowTag, QString(step.touch).toInt()));
      }
      // Lets queued events from the tap run before reading the row.
      QTest::qWait(0);
      insurance = page->blockWithTag(Tag::kInsuranceTag);
      ASSERT_EQ(insurance != nullptr, step.row);
      EXPECT_EQ(page->joinVixDrennic(), step.ticked);
      EXPECT_EQ(page->ginsengPremium(), step.premium);
      if (insurance != nullptr) {
        EXPECT_EQ(insurance->findChild<Button *>()->isSelected(), step.ticked);
        // The second label is the fee.
        EXPECT_EQ(insurance->findChildren<Label *>().value(1)->text(), step.fee);
      }
    }
    closePages();
  }
}

// Checks an insurance row and a later number row together. The number row goes under the way row
// and the insurance row moves below it, and dropping the insurance row then leaves the number row
// and its requirement in place.
TEST_F(ProductDetailTest, InsuranceRowAndTheNumberRowOfAPhone) {
  const QVariantList skus{sku("A", {"101", "201"}, "20", "2799.00", "2999.00", QVariant("59")),
                          sku("B", {"101", "202"}, "20", "2799.00", "2999.00", QVariant("0"))};
  NewProductDetailVC *page = openDetail(detailReply("1004", {{"phoneDetail", phoneWithSkus(1, 2, skus)}}));
  ASSERT_NE(page, nullptr);
  const double width = ApplicationWindow::screenSize().width();
  // Memory 201 picks SKU A, whose premium of 59 brings the insurance row.
  tapInPage(page, valueButton(page, Tag::kSecondOptionRowTag, 201));
  View *insurance = page->blockWithTag(Tag::kInsuranceTag);
  ASSERT_NE(insurance, nullptr);
  const double offset = page->offsetY();

  // A contract package chosen: the number row comes under the way row and
  // the insurance row, then the rest, 10 points apart under it.
  page->initViewWithPropetryDict_withPropetryOrOptions(
      {{"propertyName", "号码"}, {"propertyValue", "请选择号码"}}, Tag::kNumberRowTag);
  View *number = page->blockWithTag(Tag::kNumberRowTag);
  ASSERT_NE(number, nullptr);
  // The insurance row now sits 10 below the number row instead of 2 above the evaluation block.
  EXPECT_EQ(insurance->frame(), QRectF(0, number->frame().bottom() + 10, width, 44));
  View *evaluation = page->blockWithTag(Tag::kEvaluateTag);
  // The evaluation comes 54 below the row's top: 44 of row + 10 of gap.
  EXPECT_DOUBLE_EQ(evaluation->frame().y(), insurance->frame().y() + 54);
  // The offset grows by the number row's 90.
  EXPECT_DOUBLE_EQ(page->offsetY(), offset + 90);
  const double evaluationY = evaluation->frame().y();

  // A SKU without a premium: the row goes, the number is still required.
  tapInPage(page, valueButton(page, Tag::kSecondOptionRowTag, 202));
  EXPECT_EQ(page->blockWithTag(Tag::kInsuranceTag), nullptr);
  // Dropping the insurance row does not drop the number requirement.
  EXPECT_TRUE(page->ifNeedCheckPhoneNumber());
  EXPECT_NE(page->blockWithTag(Tag::kNumberRowTag), nullptr);
  // Only the insurance row's 44 points are taken back.
  EXPECT_DOUBLE_EQ(evaluation->frame().y(), evaluationY - 44);
  EXPECT_DOUBLE_EQ(page->offsetY(), offset + 90 - 44);
  EXPECT_DOUBLE_EQ(contentHeight(page), page->offsetY());
}

// Value buttons use their ids as tags, so value ids equal to block tags must not be mistaken for
// blocks. Lookups, zoom, insurance insertion, gift toggles and number-row removal must leave every
// value button in its row, unmoved and shown.
TEST_F(ProductDetailTest, ValueIdsThatEqualBlockTagsLeaveTheBlocksAlone) {
  // Value buttons carry their ids as tags: here the zoom's, the second row's,
  // the number row's, the insurance row's and the evaluation block's.
  const QVariantList skus{sku("A", {"10000", "2011"}, "20", "2799.00", "2999.00", QVariant("20")),
                          sku("B", {"10000", "2012"}, "20", "2799.00", "2999.00", std::nullopt)};
  // A colour row with 10000 and 2008, and a memory row with 2010, 2011 and 2012.
  const QVariantMap phone{{"propertyList", QVariantList{propertyWithIds("颜色", {"10000", "2008"}),
                                                        propertyWithIds("内存", {"2010", "2011", "2012"})}},
                          {"skuList", skus}};
  NewProductDetailVC *page = openDetail(detailReply("1004", {{"phoneDetail", phone}}));
  ASSERT_NE(page, nullptr);
  for (int tag : {Tag::kColourRowTag, Tag::kSecondOptionRowTag, Tag::kWayRowTag, Tag::kEvaluateTag,
                  Tag::kRecommendTag, Tag::kPullHintTag}) {
    // blockWithTag must give the content block even when a value button carries the same tag.
    ASSERT_NE(contentBlock(page, tag), nullptr) << tag;
    EXPECT_EQ(page->blockWithTag(tag), contentBlock(page, tag)) << tag;
  }
  View *colours = contentBlock(page, Tag::kColourRowTag);
  View *memories = contentBlock(page, Tag::kSecondOptionRowTag);
  View *evaluation = contentBlock(page, Tag::kEvaluateTag);
  // QPointer reports a button deleted by any step as null.
  QMap<int, QPointer<Button>> values;
  QMap<int, View *> rowOf;
  for (View *row : {colours, memories}) {
    for (Button *button : buttonsOf(row)) {
      values[button->tag()] = button;
      rowOf[button->tag()] = row;
    }
  }
  // QMap keeps its keys sorted, hence this order.
  ASSERT_EQ(values.keys(), (QList<int>{2008, 2010, 2011, 2012, 10000}));
  QMap<int, QRectF> valueFrames;
  for (auto it = values.begin(); it != values.end(); ++it) {
    ASSERT_NE(it.value(), nullptr) << it.key();
    valueFrames[it.key()] = it.value()->frame();
  }
  // Each value button stays in its row, where it was, shown and unmoved.
  auto valuesStayPut = [&](const char *step) {
    // Named for each step in failure traces.
    SCOPED_TRACE(step);
    for (auto it = values.begin(); it != values.end(); ++it) {
      const QPointer<Button> &button = it.value();
      ASSERT_FALSE(button.isNull()) << it.key();
      EXPECT_EQ(button->parentWidget(), rowOf[it.key()]) << it.key();
      EXPECT_EQ(button->frame(), valueFrames[it.key()]) << it.key();
      // Buttons are moved only as part of their rows, never given their own shift.
      EXPECT_DOUBLE_EQ(button->transform().ty(), 0) << it.key();
      EXPECT_FALSE(button->hidden()) << it.key();
    }
  };
  const double memoriesShown = shownY(memories);
  const double evaluationShown = shownY(evaluation);

  // A picture tapped: the full-screen zoom opens over the page, and closes.
  const QList<ImageView *> pictures = pagerPictures(page, 2);
  ASSERT_EQ(pictures.size(), 2);
  // The zoom tag equals value 10000's tag, yet the zoom must be a child of the page view.
  tap(pictures[0]);
  View *zoom = page->blockWithTag(Tag::kZoomTag);
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->parentWidget(), page->view());
  EXPECT_FALSE(zoom->hidden());
  ASSERT_NE(zoom->findChild<ImageView *>(), nullptr);
  EXPECT_EQ(zoom->findChild<ImageView *>()->image().bitmap(), pictures[0]->image().bitmap());
  tap(zoom);
  EXPECT_TRUE(zoom->hidden());
  valuesStayPut("zoom");

  // A SKU with a premium: the insurance row comes above the evaluation block.
  tapInPage(page, values[10000]);
  // 10000 with 2011 picks SKU A and its premium of 20.
  tapInPage(page, values[2011]);
  ASSERT_EQ(page->skuId(), "A");
  View *insurance = contentBlock(page, Tag::kInsuranceTag);
  ASSERT_NE(insurance, nullptr);
  EXPECT_EQ(page->blockWithTag(Tag::kInsuranceTag), insurance);
  EXPECT_DOUBLE_EQ(evaluation->frame().y(), insurance->frame().bottom() + 2);
  // The evaluation block is shown 44 lower: the row's height with its 2-point gaps.
  EXPECT_DOUBLE_EQ(shownY(evaluation), evaluationShown + 44);
  valuesStayPut("insurance shown");

  // The gifts closed: the rows and blocks below them move up, the buttons
  // inside the rows move with their rows only.
  const double gifts = page->giftsHeight();
  // Gifts must exist for the toggle to move anything.
  ASSERT_GT(gifts, 0);
  tap(page->giftsHeader()->button());
  EXPECT_DOUBLE_EQ(shownY(memories), memoriesShown - gifts);
  EXPECT_DOUBLE_EQ(shownY(evaluation), evaluationShown + 44 - gifts);
  // The distance between row and evaluation stays 46 while both carry the gifts shift.
  EXPECT_DOUBLE_EQ(shownY(evaluation) - shownY(insurance), 46);
  valuesStayPut("gifts closed");

  // A SKU without a premium: the insurance row goes, the blocks close up.
  tapInPage(page, values[2012]);
  // B has no premium, so the row goes and the evaluation returns to its first position less the
  // gifts shift.
  ASSERT_EQ(page->skuId(), "B");
  EXPECT_EQ(contentBlock(page, Tag::kInsuranceTag), nullptr);
  EXPECT_EQ(page->blockWithTag(Tag::kInsuranceTag), nullptr);
  EXPECT_DOUBLE_EQ(shownY(evaluation), evaluationShown - gifts);
  valuesStayPut("insurance gone");

  // A number row added and the bare phone chosen again: that row goes.
  page->initViewWithPropetryDict_withPropetryOrOptions(
      {{"propertyName", "号码"}, {"propertyValue", "请选择号码"}}, Tag::kNumberRowTag);
  ASSERT_NE(contentBlock(page, Tag::kNumberRowTag), nullptr);
  EXPECT_EQ(page->blockWithTag(Tag::kNumberRowTag), contentBlock(page, Tag::kNumberRowTag));
  // Choosing the bare phone removes the number row and its requirement.
  tapInPage(page, page->onlyPhoneBtn());
  EXPECT_EQ(contentBlock(page, Tag::kNumberRowTag), nullptr);
  EXPECT_EQ(page->blockWithTag(Tag::kNumberRowTag), nullptr);
  EXPECT_FALSE(page->ifNeedCheckPhoneNumber());
  EXPECT_DOUBLE_EQ(shownY(evaluation), evaluationShown - gifts);
  valuesStayPut("number row gone");
  EXPECT_DOUBLE_EQ(contentHeight(page), page->offsetY());
}

// Compares reference pictures for a contract phone whose SKU has a premium and a ticked box. One
// view shows the price block and another the rows down to the insurance row, on both screen
// widths.
TEST_F(ProductDetailTest, ScreenshotsWithTheInsuranceRow) {
  // A is colour 101 with memory 202, the pair touched below.
  const QVariantList skus{sku("A", {"101", "202"}, "8", "3199.00", "3499.00", QVariant("59")),
                          sku("B", {"102", "201"}, "30", "2799.00", "2999.00", QVariant("59"))};
  for (const QSize screen : {QSize(320, 568), QSize(375, 667)}) {
    ApplicationWindow::setScreenSize(screen);
    makeStack();
    NewProductDetailVC *page =
        openDetail(detailReply("1001", {{"phoneDetail", phoneWithSkus(2, 2, skus)}}),
                   {{"productId", "10245"}}, evaluations(QVariantList{oneEvaluation()}), evaluationShown);
    ASSERT_NE(page, nullptr);
    tapInPage(page, valueButton(page, Tag::kColourRowTag, 101));
    tapInPage(page, valueButton(page, Tag::kSecondOptionRowTag, 202));
    View *insurance = page->blockWithTag(Tag::kInsuranceTag);
    ASSERT_NE(insurance, nullptr);
    // Ticks the box, so the pictures show the selected state.
    tapInPage(page, insurance->findChild<Button *>());
    ASSERT_TRUE(page->joinVixDrennic());
    ProgressHUD::hideAllHUDsForView(page->view(), false);
    // The pager's pictures first: one still on its way would be drawn blank.
    ASSERT_EQ(pagerPictures(page, 2).size(), 2);
    const QString base = QStringLiteral("product-detail-insurance-%1").arg(screen.width());
    // The price block with the SKU's prices and badge.
    page->mainScrollView()->setContentOffset(QPointF(0, 150));
    // An offset of 150 brings the price block with the SKU's prices and badge into view.
    runNextTurn();
    EXPECT_TRUE(windowMatchesReferencePicture(base));
    // The option rows down to the insurance row and the evaluation block.
    ScrollView *scroll = page->mainScrollView();
    // Scrolls until the row's bottom plus 60 reaches the bottom of the view, capped at the largest
    // offset. On a short page the end is shown instead of a blank area past the content.
    scroll->setContentOffset(QPointF(0, std::min(insurance->frame().bottom() + 60 - scroll->frame().height(),
                                                 scroll->maximumContentOffset().y())));
    runNextTurn();
    EXPECT_TRUE(windowMatchesReferencePicture(base + "-rows"));
    closePages();
  }
}

}  // namespace
