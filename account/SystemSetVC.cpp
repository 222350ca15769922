/*
 * Builds the settings screen from the plain screen, nothing added.
 */
#include "account/SystemSetVC.h"

SystemSetVC::SystemSetVC(QObject *parent) : ViewController(parent) {}
