/*
 * Tests HeaderAccordion::toggle, which opens a tapped heading, closes any other open one found
 * through the section-to-heading map, and passes each changed section to the reload callback. The
 * fixture owns headings in made and lists them in headers by section. tapOn records reloads in
 * reloaded, and openOnes returns the open sections in key order.
 */
#include <gtest/gtest.h>

#include <QList>
#include <memory>

#include "platform/ui/Label.h"
#include "tools/HeaderAccordion.h"

namespace {

// Headings made by a table in whatever order it laid its sections out.
class HeaderAccordionTest : public ::testing::Test {
 protected:
  MyHeader *make(int section) {
    auto header = std::make_unique<MyHeader>(QStringLiteral("MyHeader"));
    header->setSection(section);
    // headers only points at the heading; made owns it.
    headers.insert(section, header.get());
    made.push_back(std::move(header));
    return made.back().get();
  }
  void tapOn(MyHeader *header) {
    HeaderAccordion::toggle(*header, headers, [this](int section) { reloaded << section; });
  }
  QList<int> openOnes() const {
    QList<int> open;
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
      if (it.value()->isOpen()) open << it.key();
    return open;
  }

  std::vector<std::unique_ptr<MyHeader>> made;
  HeaderAccordion::Headers headers;
  QList<int> reloaded;
};

TEST_F(HeaderAccordionTest, OpeningOneClosesTheOpenOneWhateverItsNumber) {
  // Two headings made so far, numbered 0 and 5: a walk over 0 and 1 would miss 5.
  MyHeader *first = make(0);
  MyHeader *far = make(5);
  tapOn(far);
  EXPECT_EQ(openOnes(), QList<int>{5});
  EXPECT_EQ(far->textLabel()->textColor(), HeaderAccordion::openTitleColor());
  // With nothing else open, only the tapped section is reloaded.
  EXPECT_EQ(reloaded, QList<int>{5});

  reloaded.clear();
  tapOn(first);
  EXPECT_EQ(openOnes(), QList<int>{0});
  EXPECT_EQ(first->textLabel()->textColor(), HeaderAccordion::openTitleColor());
  EXPECT_EQ(far->textLabel()->textColor(), HeaderAccordion::closedTitleColor());
  // The tapped section is reloaded first, then the one it closed.
  EXPECT_EQ(reloaded, (QList<int>{0, 5}));

  reloaded.clear();
  tapOn(first);
  EXPECT_EQ(openOnes(), QList<int>());
  EXPECT_EQ(first->textLabel()->textColor(), HeaderAccordion::closedTitleColor());
  // Tapping an open heading closes it and reloads only that section.
  EXPECT_EQ(reloaded, QList<int>{0});
}

TEST_F(HeaderAccordionTest, AHeadingGoneFromTheTableIsPassedOver) {
  MyHeader *first = make(0);
  make(1);
  tapOn(headers.value(1));
  // Section 1's heading is destroyed while headers keeps its entry, and toggle must then pass over
  // it.
  made.pop_back();  // the table dropped section 1's heading
  reloaded.clear();
  tapOn(first);
  EXPECT_EQ(reloaded, QList<int>{0});
  EXPECT_TRUE(first->isOpen());
}

}  // namespace
