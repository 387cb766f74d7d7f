#pragma once
// Runs a test under a locale that writes numbers with a decimal comma, as Qt does when it sets
// the C library's locale from the environment (LC_ALL=de_DE.UTF-8).

#include <clocale>
#include <cstdio>
#include <string>

namespace testsupport {

class CommaLocale {
  public:
    CommaLocale() {
        const char* before = std::setlocale(LC_ALL, nullptr);
        before_ = before != nullptr ? before : "C";
        // POSIX names first, then the names the Windows C runtime knows.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de-DE",
                                 "German_Germany.1252"}) {
            if (std::setlocale(LC_ALL, name) != nullptr && WritesComma()) {
                name_ = name;
                return;
            }
        }
        std::setlocale(LC_ALL, before_.c_str());
    }
    ~CommaLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // False when the system has no such locale (scripts/setup-deps generates de_DE.UTF-8).
    bool Active() const { return !name_.empty(); }

  private:
    static bool WritesComma() {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 3.5);
        return std::string(text) == "3,5";
    }

    std::string before_;
    std::string name_;
};

}  // namespace testsupport

// Skips the running test with the reason when no comma locale exists on this system.
#define RAZ_REQUIRE_COMMA_LOCALE(guard)                                               \
    if (!(guard).Active())                                                            \
    GTEST_SKIP() << "no locale with a decimal comma here (de_DE.UTF-8 missing): run " \
                    "scripts/setup-deps to generate it"
