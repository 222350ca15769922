#pragma once

#include <QString>

// The key that names this device to the partner platform and in share
// reports: the account attribute of the keychain item "UUID". Read from the
// item; when it is empty, made with ComponentsFactory::getUUID (so it equals
// the user default "uuid") and written back, so every later reader gets the
// same key. When the keychain cannot take it, the key made serves this once
// and a log line says so.
QString deviceKey();
