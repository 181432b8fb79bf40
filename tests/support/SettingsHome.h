#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "support/TestFiles.h"

namespace datolino::test {

// Points XDG_CONFIG_HOME at a folder of its own while it lives, so commands read the settings a
// test writes there, or none, and never the user's.
class SettingsHome {
public:
    SettingsHome() {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
        ::setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    }
    ~SettingsHome() {
        if (old_)
            ::setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    SettingsHome(const SettingsHome&) = delete;
    SettingsHome& operator=(const SettingsHome&) = delete;

    std::filesystem::path File() const { return dir_.path() / "Datolino" / "Datolino.ini"; }
    void Write(std::string_view ini) const {
        std::filesystem::create_directories(File().parent_path());
        std::ofstream(File(), std::ios::binary) << ini;
    }

private:
    TempDir dir_;
    std::optional<std::string> old_;
};

}  // namespace datolino::test
