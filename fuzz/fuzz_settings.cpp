// Feeds arbitrary bytes to the setup options as the program reads them at start-up: the bytes
// become the settings store's file in a private configuration folder, then Load_OPT reads it.
// Whatever the file holds, every curve point must end up a finite value within 0..1 (a stored
// value that is malformed or outside 0..1 gives the default), every lifetime default within its
// input's range, the texts stay within their lengths, every live value is what the store now
// says, and nothing reaches the user.

#include "core/AnalysisInputs.h"
#include "core/Numbers.h"
#include "core/Settings.h"
#include "core/TReg.h"
#include "platform/Desktop.h"
#include "setup/SetupOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Store failures never reach the user: any message is a broken rule.
class SilentDesktop : public platform::ConsoleDesktop {
public:
    platform::Answer message(platform::Icon, const QString&, platform::Buttons) override {
        std::abort();
    }
    void beep() override {}
};

void check(bool condition) {
    if (!condition)
        std::abort();
}

std::string configFolder; // the private $XDG_CONFIG_HOME
std::string storeFile;    // the store file of SetupKeyPath in it
long long inputs = 0;

void removeConfigFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(configFolder, ignored);
}

void writeStoreFile(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(storeFile.c_str(), "wb");
    check(file != nullptr);
    check(std::fwrite(data, 1, size, file) == size);
    check(std::fclose(file) == 0);
    // The settings cache reads a file again only when its size or time stamp has changed:
    // every input gets a time of its own (and never the time of a write by the program).
    const timespec stamp{1000000000 + inputs++, 0};
    const timespec times[2] = {stamp, stamp};
    check(utimensat(AT_FDCWD, storeFile.c_str(), times, 0) == 0);
}

// A curve point as the rule gives it from what the store now holds.
double expectedCurveValue(const TReg& reg, const Setting& entry) {
    double value = 0;
    if (parseWellFormedNumber(
            reg.ReadString(entry.sectionText(), entry.keyText(), entry.defaultString()), &value) &&
        value >= 0 && value <= 1)
        return value;
    return entry.defaultNumber();
}

QString storedText(const TReg& reg, int id) {
    const Setting& entry = setting(id);
    return reg.ReadString(entry.sectionText(), entry.keyText(), entry.defaultString());
}

bool storedFlag(const TReg& reg, const Setting& entry) {
    return reg.ReadBool(entry.sectionText(), entry.keyText(), entry.defaultFlag());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static SilentDesktop desktop;
    platform::setDesktop(&desktop);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});

    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/enervane-settings.XXXXXX";
    check(mkdtemp(pattern.data()) != nullptr);
    configFolder = pattern;
    std::atexit(removeConfigFolder);
    check(setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1) == 0);

    TReg reg;
    reg.Path = SetupKeyPath;
    storeFile = reg.storeFileName().toStdString();
    check(storeFile.rfind(configFolder + "/", 0) == 0);
    check(QDir().mkpath(QFileInfo(reg.storeFileName()).absolutePath()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeStoreFile(data, size);
    resetSetupOptions();
    Load_OPT();

    TReg reg;
    reg.Path = SetupKeyPath;
    for (int curve = 0; curve < SetupCurveCount; ++curve) {
        for (int point = 0; point < FlowPointCount; ++point)
            check(setupCurve(curve)[point] == expectedCurveValue(reg, curveSetting(curve, point)));
    }
    for (const PointArray* curve : {&Setup.VfdCurve, &Setup.DamperCurve, &Setup.VaneCurve,
                                    &Setup.ValveCurve, &Setup.Custom1Curve, &Setup.Custom2Curve}) {
        for (const double value : *curve)
            check(std::isfinite(value) && value >= 0 && value <= 1);
    }

    for (int input = 0; input < AnalysisInputCount; ++input) {
        const AnalysisInput& entry = analysisInput(input);
        const double value = Setup.AnalysisDefaults.*entry.value;
        check(value >= entry.minimum && value <= entry.maximum);
        // The live value is what the store now holds, or the default where that is malformed.
        double stored = 0;
        if (!readAnalysisDefault(reg, input, &stored))
            stored = entry.setting().defaultNumber();
        check(stored == value);
    }
    check(Setup.LifetimePage == storedFlag(reg, setting(SettingLifetimePage)));

    check(Setup.Custom1Name.size() <= 30 && Setup.Custom2Name.size() <= 30);
    check(Setup.ClosingLine1.size() <= 80 && Setup.ClosingLine2.size() <= 80);
    check(Setup.Custom1Name == storedText(reg, SettingCustom1Title).left(30));
    check(Setup.Custom2Name == storedText(reg, SettingCustom2Title).left(30));
    check(Setup.ClosingLine1 == storedText(reg, SettingClosingLine1).left(80));
    check(Setup.ClosingLine2 == storedText(reg, SettingClosingLine2).left(80));
    check(Setup.CustomLogoFile == storedText(reg, SettingLogoFile));
    check(Setup.DamperSelected == storedFlag(reg, setting(SettingDamper)));
    check(Setup.InletVaneSelected == storedFlag(reg, setting(SettingInletVane)));
    check(Setup.ValveSelected == storedFlag(reg, setting(SettingValve)));
    check(Setup.Custom1Enabled == storedFlag(reg, setting(SettingCustom1)));
    check(Setup.Custom2Enabled == storedFlag(reg, setting(SettingCustom2)));
    check(Setup.ShowWelcome == storedFlag(reg, optionSetting(OptionShowWelcome)));
    check(Setup.AutoUpdateCheck == storedFlag(reg, optionSetting(OptionAutoUpdateCheck)));
    return 0;
}
