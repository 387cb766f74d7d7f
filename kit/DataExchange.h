#pragma once
// Moves values between a dialog's fields and its controls. When saving, a numeric control
// whose text is not a number shows the framework's validation message once and fails
// the whole transfer; later calls then do nothing.

#include <string>

namespace kit {

class Dialog;

// The framework's validation messages for numeric fields.
inline constexpr const char* kNotAnInteger = "请输入一个整数。";
inline constexpr const char* kNotAnUnsigned = "请输入一个正整数。";

class DataExchange {
  public:
    // `quiet`: a failed transfer shows no message (timer ticks, which would pile boxes up).
    DataExchange(Dialog& dialog, bool saving, bool quiet = false)
        : dialog_(dialog), saving_(saving), quiet_(quiet) {}

    bool Saving() const { return saving_; }
    bool Failed() const { return failed_; }

    // A number-only edit (style kNumber) must hold a whole decimal number or nothing.
    void Text(int id, std::string& field);
    void Unsigned(int id, unsigned& field);  // "%u"
    void Int(int id, int& field);            // "%d"
    void Check(int id, int& field);          // 0 or 1
    void ListIndex(int id, int& field);      // selection, -1 none

  private:
    void Fail(const char* message);

    Dialog& dialog_;
    bool saving_;
    bool quiet_;
    bool failed_ = false;
};

// Parses decimal text as the numeric fields accept it: optional white space, an optional
// sign (minus only for signed), digits, optional white space; nothing else, no overflow.
bool ParseUnsigned(const std::string& text, unsigned& value);
bool ParseInt(const std::string& text, int& value);

}  // namespace kit
