#include <gtest/gtest.h>

#include <QObject>
#include <memory>

#include "platform/WeakRef.h"

namespace {

class Listener : public virtual Trackable {
 public:
  virtual void heard() {}
};
class Source : public virtual Trackable {
 public:
  virtual int count() { return 0; }
};

// One object answering two interfaces, as a screen answers a table's data
// source and delegate.
class Screen : public Listener, public Source {};
class ObjectScreen : public QObject, public Listener {};

class Plain {};

}  // namespace

TEST(WeakRefTest, ReadsAsNullOnceTheObjectIsGone) {
  auto screen = std::make_unique<Screen>();
  WeakRef<Listener> delegate = screen.get();
  WeakRef<Source> dataSource = screen.get();
  auto objectScreen = std::make_unique<ObjectScreen>();
  WeakRef<Listener> objectDelegate = objectScreen.get();
  auto object = std::make_unique<QObject>();
  WeakRef<QObject> target = object.get();

  EXPECT_EQ(delegate.get(), static_cast<Listener *>(screen.get()));
  EXPECT_EQ(dataSource.get(), static_cast<Source *>(screen.get()));
  EXPECT_TRUE(objectDelegate);
  EXPECT_TRUE(target);

  screen.reset();
  objectScreen.reset();
  object.reset();
  EXPECT_FALSE(delegate);
  EXPECT_FALSE(dataSource);
  EXPECT_FALSE(objectDelegate);
  EXPECT_FALSE(target);
}

TEST(WeakRefTest, ACopiedObjectHasALifeOfItsOwn) {
  auto original = std::make_unique<Screen>();
  Screen copy = *original;
  WeakRef<Listener> toCopy = &copy;
  original.reset();
  EXPECT_TRUE(toCopy);
}

TEST(WeakRefTest, AnUntrackableObjectIsAPlainPointer) {
  Plain plain;
  WeakRef<Plain> ref = &plain;
  EXPECT_EQ(ref.get(), &plain);
  EXPECT_FALSE(WeakRef<Plain>());
}
