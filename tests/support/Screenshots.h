#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

// Screenshot tests compare what they draw with a reference picture kept in the
// checkout beside the calling test: tests/<folder>/screenshots/<name>.png. The
// sizes must agree exactly; the colours within the tolerances in
// Screenshots.cpp. On a difference (or with no reference) the actual picture
// and a difference picture go to build/tests/screenshots/<folder>/ and the
// result names them. With SALESAPP_UPDATE_SCREENSHOTS=1 in the environment a
// picture that differs becomes the new reference instead (CONTRIBUTING.md).
//   EXPECT_TRUE(matchesReferencePicture(view->renderImage(), "filter-view-375"));
// callerFile names the calling test's file (the builtin, not std::source_location:
// the sanitizer build's Clang lacks the latter with this standard library).
testing::AssertionResult matchesReferencePicture(const QImage &actual, const QString &name,
                                                 const char *callerFile = __builtin_FILE());

// The same for the application window as it shows now.
testing::AssertionResult windowMatchesReferencePicture(const QString &name,
                                                       const char *callerFile = __builtin_FILE());

// The comparison beneath, with the reference's path and the base of the
// actual and difference pictures' paths (".actual.png", ".diff.png") given.
testing::AssertionResult matchesPictureFile(const QImage &actual, const QString &referencePath,
                                            const QString &outputBase);
