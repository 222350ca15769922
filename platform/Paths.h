#pragma once

#include <QString>

// Where the application keeps its files. Everything lives under one data
// folder: $SALESAPP_HOME when set, otherwise the user's data location.
namespace Paths {

QString appDataDir();
QString documentsDir();
QString cachesDir();
QString libraryDir();

// Joins a file name to a folder and makes sure the folder exists.
QString inDocuments(const QString &fileName);

// Overrides the data folder for this process (the --home option, tests).
void setAppDataDirOverride(const QString &dir);

}  // namespace Paths
