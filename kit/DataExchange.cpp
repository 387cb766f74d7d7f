#include "kit/DataExchange.h"

#include <cctype>
#include <charconv>
#include <string>

#include "kit/Dialog.h"

namespace kit {
namespace {

// The digits of `text` with surrounding white space removed; empty when other characters
// stand around them.
std::string_view Trimmed(const std::string& text) {
    std::string_view s = text;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())) != 0) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())) != 0) {
        s.remove_suffix(1);
    }
    return s;
}

template <class T>
bool ParseWhole(std::string_view s, T& value) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    T parsed{};
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (error != std::errc{} || end != s.data() + s.size()) return false;
    value = parsed;
    return true;
}

// What a number-only edit bound to text may hold: nothing, or a whole decimal number (white
// space around it, an optional sign). Its range is the caller's to check.
bool IsNumberText(const std::string& text) {
    std::string_view s = Trimmed(text);
    if (s.empty()) return true;
    if (s.front() == '+' || s.front() == '-') s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
    }
    return true;
}

}  // namespace

bool ParseUnsigned(const std::string& text, unsigned& value) {
    const std::string_view s = Trimmed(text);
    if (!s.empty() && s.front() == '-') return false;
    return ParseWhole(s, value);
}

bool ParseInt(const std::string& text, int& value) {
    return ParseWhole(Trimmed(text), value);
}

void DataExchange::Fail(const char* message) {
    failed_ = true;
    if (!quiet_) dialog_.MessageBox(message, {}, box::kOk | box::kIconWarning);
}

void DataExchange::Text(int id, std::string& field) {
    if (failed_) return;
    if (saving_) {
        const Control& c = dialog_.control(id);
        // The framework rejects "12abc" in a number field instead of taking it as 12.
        if (c.HasStyle(style::kNumber) && !IsNumberText(c.text)) {
            Fail(kNotAnInteger);
            return;
        }
        field = c.text;
    } else {
        dialog_.SetText(id, field);
    }
}

void DataExchange::Unsigned(int id, unsigned& field) {
    if (failed_) return;
    if (!saving_) {
        dialog_.SetText(id, std::to_string(field));
    } else if (!ParseUnsigned(dialog_.Text(id), field)) {
        Fail(kNotAnUnsigned);
    }
}

void DataExchange::Int(int id, int& field) {
    if (failed_) return;
    if (!saving_) {
        dialog_.SetText(id, std::to_string(field));
    } else if (!ParseInt(dialog_.Text(id), field)) {
        Fail(kNotAnInteger);
    }
}

void DataExchange::Check(int id, int& field) {
    if (failed_) return;
    if (saving_) {
        field = dialog_.Check(id);
    } else {
        dialog_.SetCheck(id, field);
    }
}

void DataExchange::ListIndex(int id, int& field) {
    if (failed_) return;
    if (saving_) {
        field = dialog_.Selection(id);
    } else {
        dialog_.Select(id, field);
    }
}

}  // namespace kit
