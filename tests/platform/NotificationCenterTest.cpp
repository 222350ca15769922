#include <gtest/gtest.h>

#include <memory>

#include "platform/NotificationCenter.h"

namespace {

const QString kShown = QStringLiteral("KeyboardWillShow");
const QString kHidden = QStringLiteral("KeyboardWillHide");

// A centre of its own per test, with observers that log what they hear.
class NotificationCenterTest : public ::testing::Test {
 public:  // the cases below act on the fixture from lambdas
  NotificationCenter::Callback logAs(const QString &who) {
    return [this, who](const NotificationCenter::Notification &n) {
      heard << QStringLiteral("%1:%2").arg(who, n.name);
    };
  }
  void post(const QString &name, QObject *object = nullptr) {
    heard.clear();
    center.postNotificationName_object_userInfo(name, object);
  }

  NotificationCenter center;
  QStringList heard;
};

}  // namespace

TEST_F(NotificationCenterTest, APostReachesTheMatchingObserversInOrderWithItsObjectAndUserInfo) {
  QObject first, second, third, sender, other;
  NotificationCenter::Notification received;
  center.addObserver_name_object(&first, kShown, nullptr, [&](const NotificationCenter::Notification &n) {
    heard << "first:" + n.name;
    received = n;
  });
  center.addObserver_name_object(&second, kShown, &sender, logAs("second"));
  center.addObserver_name_object(&third, kHidden, nullptr, logAs("third"));
  center.addObserver_name_object(&third, kShown, &other, logAs("third"));

  heard.clear();
  center.postNotificationName_object_userInfo(kShown, &sender, {{"height", 216}});
  EXPECT_EQ(heard, QStringList({"first:" + kShown, "second:" + kShown}));
  EXPECT_EQ(received.object, &sender);
  EXPECT_EQ(received.userInfo.value("height").toInt(), 216);

  struct Case {
    const char *name;
    QString notification;
    QObject *object;
    QStringList expected;
  };
  const Case cases[] = {
      {"no object: only observers of any object", kShown, nullptr, {"first:" + kShown}},
      {"another object", kShown, &other, {"first:" + kShown, "third:" + kShown}},
      {"another name", kHidden, &sender, {"third:" + kHidden}},
      {"a name nobody observes", "Unheard", nullptr, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    post(c.notification, c.object);
    EXPECT_EQ(heard, c.expected);
  }
}

TEST_F(NotificationCenterTest, ObserversMayChangeTheCentreWhileTheyHear) {
  struct Case {
    const char *name;
    // What the first observer does when it hears; the second and third log.
    // Four registrations to begin with.
    std::function<void(NotificationCenterTest &, std::unique_ptr<QObject> (&)[3])> act;
    QStringList expected;
    int observersAfter;
  };
  const Case cases[] = {
      {"destroys itself",
       [](auto &, auto &observers) { observers[0].reset(); },
       {"second:" + kShown, "third:" + kShown},
       3},
      {"destroys the next", [](auto &, auto &observers) { observers[1].reset(); }, {"third:" + kShown}, 3},
      {"removes itself",
       [](auto &t, auto &observers) { t.center.removeObserver(observers[0].get()); },
       {"second:" + kShown, "third:" + kShown},
       3},
      {"removes the next",
       [](auto &t, auto &observers) { t.center.removeObserver(observers[1].get()); },
       {"third:" + kShown},
       3},
      {"adds an observer, who hears the next post only",
       [](auto &t, auto &observers) {
         t.center.addObserver_name_object(observers[1].get(), kShown, nullptr, t.logAs("added"));
       },
       {"second:" + kShown, "third:" + kShown},
       5},
      {"posts another notification",
       [](auto &t, auto &) { t.center.postNotificationName_object_userInfo(kHidden, nullptr); },
       {"third:" + kHidden, "second:" + kShown, "third:" + kShown},
       4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NotificationCenter fresh;
    std::swap(center, fresh);
    std::unique_ptr<QObject> observers[3] = {std::make_unique<QObject>(), std::make_unique<QObject>(),
                                             std::make_unique<QObject>()};
    bool acted = false;
    center.addObserver_name_object(observers[0].get(), kShown, nullptr, [&](const auto &) {
      if (!std::exchange(acted, true)) c.act(*this, observers);
    });
    center.addObserver_name_object(observers[1].get(), kShown, nullptr, logAs("second"));
    center.addObserver_name_object(observers[2].get(), kShown, nullptr, logAs("third"));
    center.addObserver_name_object(observers[2].get(), kHidden, nullptr, logAs("third"));
    post(kShown);
    EXPECT_EQ(heard, c.expected);
    EXPECT_EQ(center.observerCount(), c.observersAfter);
  }
}

TEST_F(NotificationCenterTest, RemovingForgetsJustTheNamedRegistrations) {
  struct Case {
    const char *name;
    std::function<void(NotificationCenter &, QObject *observer, QObject *sender)> remove;
    QStringList expected;
  };
  const Case cases[] = {
      {"everything of the observer",
       [](auto &center, QObject *o, QObject *) { center.removeObserver(o); },
       {}},
      {"one name, any object",
       [](auto &center, QObject *o, QObject *) { center.removeObserver_name_object(o, kShown); },
       {"hidden:" + kHidden}},
      {"one name and object",
       [](auto &center, QObject *o, QObject *s) { center.removeObserver_name_object(o, kShown, s); },
       {"any:" + kShown, "hidden:" + kHidden}},
      {"another observer's",
       [](auto &center, QObject *, QObject *s) { center.removeObserver(s); },
       {"any:" + kShown, "sender's:" + kShown, "hidden:" + kHidden}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    NotificationCenter fresh;
    std::swap(center, fresh);
    QObject observer, sender;
    center.addObserver_name_object(&observer, kShown, nullptr, logAs("any"));
    center.addObserver_name_object(&observer, kShown, &sender, logAs("sender's"));
    center.addObserver_name_object(&observer, kHidden, nullptr, logAs("hidden"));
    c.remove(center, &observer, &sender);
    post(kShown, &sender);
    QStringList all = heard;
    post(kHidden, &sender);
    all << heard;
    EXPECT_EQ(all, c.expected);
  }
}

TEST_F(NotificationCenterTest, NothingReachesADestroyedObserverOrThroughAGoneObject) {
  auto observer = std::make_unique<QObject>();
  auto sender = std::make_unique<QObject>();
  QObject survivor;
  center.addObserver_name_object(observer.get(), kShown, nullptr, logAs("gone"));
  center.addObserver_name_object(&survivor, kShown, sender.get(), logAs("sender's"));
  EXPECT_EQ(center.observerCount(), 2);

  observer.reset();
  sender.reset();
  // Whatever now lives where the sender was is another object.
  QObject newcomer;
  post(kShown, &newcomer);
  EXPECT_TRUE(heard.isEmpty());
  EXPECT_EQ(center.observerCount(), 1);
}

TEST(NotificationCenterDefaultTest, TheDefaultCentreForgetsObserversAsTheyGo) {
  NotificationCenter &center = NotificationCenter::defaultCenter();
  const int before = center.observerCount();
  int heard = 0;
  {
    QObject screen;
    center.addObserver_name_object(&screen, kShown, nullptr, [&](const auto &) { ++heard; });
    center.postNotificationName_object_userInfo(kShown);
    EXPECT_EQ(center.observerCount(), before + 1);
  }
  center.postNotificationName_object_userInfo(kShown);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(center.observerCount(), before);
}
