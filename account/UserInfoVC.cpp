/*
 * Builds the user info screen as a pushed screen, nothing added.
 */
#include "account/UserInfoVC.h"

UserInfoVC::UserInfoVC(QObject *parent) : PushedScreen(parent) {}
