#pragma once

#include <QString>

// A value of the program's settings store (the key path of the program setup) as it is
// stored, "<missing>" when there is none.
QString storedSetting(const QString& section, const QString& key);
// Writes a value into the program's settings store.
void storeSetting(const QString& section, const QString& key, const QString& text);
