#pragma once

#include <gtest/gtest.h>

#include <QStringList>

// After every test, puts back what all tests of a program share and a test may
// have left behind: a request still on its way (its answer, or its failure
// alert, would land in the next test), the overlays and alerts on the window,
// the screens at its root (with the keyboard of their fields), the virtual
// clock, instant animations, Qt's image allocation limit and the screen size.
// A test that left any of it fails itself, naming what it left, instead of a
// later test failing on it.
class SharedStateResetEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
};

// The same, at once; returns what was left behind (empty when nothing).
QStringList putSharedStateBack();

// Puts the shared state back and, when `test` left any, fails it at its own
// line with "<suite>.<test> left behind: ...". Run at the test's end, while
// its failures still count against it.
void failTestThatLeftSharedState(const ::testing::TestInfo &test);

// Whether neither dispatcher has a request on its way.
bool dispatchersHoldNoRequest();
