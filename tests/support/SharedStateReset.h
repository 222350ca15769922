#pragma once

#include <gtest/gtest.h>

#include <QStringList>

// After every test, puts back what all tests of a program share and a test may
// have left behind: a request still on its way (its answer, or its failure
// alert, would land in the next test), the overlays and alerts on the window,
// the screens at its root (with the keyboard of their fields), the virtual
// clock, instant animations and the screen size. What it had to clean up is
// noted on stderr with the test's name, so the test can be mended.
class SharedStateResetEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
};

// The same, at once; returns what was left behind (empty when nothing).
QStringList putSharedStateBack();

// Whether neither dispatcher has a request on its way.
bool dispatchersHoldNoRequest();
