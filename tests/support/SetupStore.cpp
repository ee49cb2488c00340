/*
 * Reads and writes single string values in the settings store at SetupKeyPath, through a new TReg
 * for each call.
 */
#include "SetupStore.h"

#include "core/Settings.h"
#include "core/TReg.h"

QString storedSetting(const QString& section, const QString& key) {
    TReg reg;
    reg.Path = SetupKeyPath;
    return reg.ReadString(section, key, QStringLiteral("<missing>"));
}

void storeSetting(const QString& section, const QString& key, const QString& text) {
    TReg reg;
    reg.Path = SetupKeyPath;
    reg.WriteString(section, key, text);
}
