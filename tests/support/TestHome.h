#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

// Gives every test a data folder of its own, so user defaults and files of
// one test never reach another.
class TestHomeEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
};

// Makes a fresh, empty data folder the current one.
void useFreshAppDataDir();
