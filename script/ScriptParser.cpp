/*
 * Turns script text into commands, all or nothing: the first line that does not parse empties the
 * list and leaves its number and a message. ParseScript cuts the text into lines and hands those
 * that hold a command to ParseLine, which reads the verb and then the arguments through one Words
 * cursor. Reading consumes the front of the line, so the reads must follow the order of the
 * arguments. Between the helpers an empty error string means success, and words left over at the
 * end of a line are an error.
 */
#include "script/ScriptParser.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "kit/Types.h"

namespace script {
namespace {

// Reads the words of one line: bare words, or quoted texts with \" and \\ escapes.
class Words {
  public:
    explicit Words(std::string_view line) : rest_(line) {}

    bool AtEnd() {
        SkipSpace();
        return rest_.empty();
    }
    std::optional<std::string> Next() {
        SkipSpace();
        quoted_ = false;
        // Null here means the end of the line, while null from Quoted means a missing closing
        // quote; BadQuote tells the two apart.
        if (rest_.empty()) return std::nullopt;
        if (rest_.front() == '"') return Quoted();
        const std::size_t end = rest_.find_first_of(" \t");
        std::string word(rest_.substr(0, end));
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
        return word;
    }
    // The rest of the line as one text: quoted, or taken as it stands (trailing blanks cut).
    std::optional<std::string> Text() {
        SkipSpace();
        quoted_ = false;
        if (rest_.empty()) return std::nullopt;
        if (rest_.front() == '"') return Quoted();
        std::string text(rest_);
        rest_ = {};
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
        return text;
    }
    bool BadQuote() const { return unterminated_; }
    // Whether the last word or text read was quoted.
    bool WasQuoted() const { return quoted_; }

  private:
    void SkipSpace() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t')) {
            rest_.remove_prefix(1);
        }
    }
    std::optional<std::string> Quoted() {
        quoted_ = true;
        std::string text;
        std::size_t i = 1;
        for (; i < rest_.size() && rest_[i] != '"'; ++i) {
            // The backslash is dropped and the next character taken as it stands, whatever it is:
            // "a\"b" gives a"b, but "C:\temp" gives C:temp, so a quoted path needs its backslashes
            // doubled.
            if (rest_[i] == '\\' && i + 1 < rest_.size()) ++i;
            text.push_back(rest_[i]);
        }
        if (i >= rest_.size()) {
            // rest_ is left unconsumed here, so the caller has to give up the line on this error.
            unterminated_ = true;
            return std::nullopt;
        }
        rest_.remove_prefix(i + 1);
        return text;
    }

    std::string_view rest_;
    bool unterminated_ = false;
    bool quoted_ = false;
};

// The whole word must be a number from 0 up that fits an int: "12" gives 12, while "12x" stops
// before its end, "-5" is negative and "99999999999" overflows, and all three give nullopt. Times
// read this way can therefore be cast to unsigned.
std::optional<int> Number(const std::optional<std::string>& word) {
    if (!word || word->empty()) return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(word->data(), word->data() + word->size(), value);
    if (error != std::errc{} || end != word->data() + word->size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

// A missing word equals none of these strings, so it ends as nullopt just like an unknown one.
// Case matters.
std::optional<int> AnswerCode(const std::optional<std::string>& word) {
    if (word == "ok") return kit::kIdOk;
    if (word == "cancel") return kit::kIdCancel;
    if (word == "yes") return kit::kIdYes;
    if (word == "no") return kit::kIdNo;
    return std::nullopt;
}

// Parses one non-empty, non-comment line; the error text when it does not parse.
std::string ParseLine(std::string_view line, Command& c) {
    Words words(line);
    // An unterminated quote in place of the verb becomes an empty verb and ends as an unknown
    // command.
    const std::string verb = words.Next().value_or("");
    const auto needId = [&]() -> std::string {
        const std::optional<int> id = Number(words.Next());
        if (!id) return "a control id (a number) is missing";
        c.id = *id;
        return {};
    };
    // An optional last word: the time limit in milliseconds, else the default one.
    const auto optionalTimeLimit = [&]() -> std::string {
        c.number = kDefaultWaitUntilMs;
        if (words.AtEnd()) return {};
        const std::optional<int> ms = Number(words.Next());
        if (!ms) return "the time limit must be milliseconds";
        c.number = *ms;
        return {};
    };
    const auto needText = [&](const char* what) -> std::string {
        std::optional<std::string> text = words.Text();
        if (!text)
            return words.BadQuote() ? "unterminated quote" : std::string(what) + " is missing";
        c.text = std::move(*text);
        return {};
    };
    std::string error;
    if (verb == "click") {
        c.op = Op::Click;
        error = needId();
    } else if (verb == "print") {
        c.op = Op::Print;
        error = needId();
        if (error.empty() && !words.AtEnd()) {
            const std::optional<std::string> label = words.Next();
            if (!label || !words.WasQuoted()) return "the label must be a \"quoted text\"";
            c.text = *label;
        }
    } else if (verb == "print-item" || verb == "set-item") {
        c.op = verb == "print-item" ? Op::PrintItem : Op::SetItem;
        error = needId();
        if (!error.empty()) return error;
        const std::optional<std::string> name = words.Next();
        if (!name || !words.WasQuoted()) {
            return words.BadQuote() ? "unterminated quote" : "the item's \"name\" is missing";
        }
        c.item = *name;
        if (c.op == Op::SetItem) error = needText("the value");
    } else if (verb == "wait-item") {
        c.op = Op::WaitItem;
        error = needId();
        if (!error.empty()) return error;
        const std::optional<std::string> name = words.Next();
        if (!name || !words.WasQuoted()) {
            return words.BadQuote() ? "unterminated quote" : "the item's \"name\" is missing";
        }
        c.item = *name;
        // Next and not Text, since a time limit may follow: in wait-item 7 "Mode" Fast 2000 the
        // value is Fast and the limit 2000. A value with blanks has to be quoted.
        const std::optional<std::string> value = words.Next();
        if (!value) return words.BadQuote() ? "unterminated quote" : "the value is missing";
        c.text = *value;
        error = optionalTimeLimit();
    } else if (verb == "say") {
        c.op = Op::Say;
        c.text = words.Text().value_or("");
        if (words.BadQuote()) return "unterminated quote";
    } else if (verb == "set") {
        c.op = Op::Set;
        error = needId();
        if (error.empty()) {
            const std::optional<std::string> text = words.Text();
            if (!text && words.BadQuote()) return "unterminated quote";
            // The text may be left out: set 12 parses, with an empty string as the text to enter.
            c.text = text.value_or("");
        }
    } else if (verb == "select") {
        error = needId();
        if (!error.empty()) return error;
        const std::optional<std::string> what = words.Text();
        if (!what)
            return words.BadQuote() ? "unterminated quote" : "an index or a \"text\" is missing";
        // The quotes decide: select 5 3 takes index 3, select 5 "3" the item named 3, and select 5
        // 3 mm, which is no number as a whole, the item named 3 mm.
        const std::optional<int> index = words.WasQuoted() ? std::nullopt : Number(what);
        c.op = index ? Op::SelectIndex : Op::SelectText;
        c.number = index.value_or(0);
        c.text = *what;
    } else if (verb == "wait") {
        c.op = Op::Wait;
        const std::optional<int> ms = Number(words.Next());
        if (!ms) return "milliseconds (a number) are missing";
        c.number = *ms;
    } else if (verb == "wait-until" || verb == "expect") {
        c.op = verb == "expect" ? Op::Expect : Op::WaitUntil;
        error = needId();
        if (!error.empty()) return error;
        // Reads one word or one quoted text, so expect 5 Ready now leaves "now" over and is
        // refused at the end.
        const std::optional<std::string> text = words.Next();
        if (!text) return words.BadQuote() ? "unterminated quote" : "the \"text\" is missing";
        c.text = *text;
        c.number = kDefaultWaitUntilMs;
        if (c.op == Op::WaitUntil) error = optionalTimeLimit();
    } else if (verb == "wait-box") {
        c.op = Op::WaitBox;
        const std::optional<std::string> text = words.Next();
        if (!text) return words.BadQuote() ? "unterminated quote" : "the \"text\" is missing";
        c.text = *text;
        error = optionalTimeLimit();
    } else if (verb == "answer" || verb == "close") {
        c.op = verb == "answer" ? Op::Answer : Op::Close;
        const std::optional<int> code = AnswerCode(words.Next());
        // All four codes suit answer; close takes just the two that stand for a dialog's OK and
        // Cancel.
        const bool allowed =
            code && (c.op == Op::Answer || *code == kit::kIdOk || *code == kit::kIdCancel);
        if (!allowed)
            return verb == "answer" ? "answer ok, yes, no or cancel" : "close ok or cancel";
        c.number = *code;
    } else if (verb == "file") {
        error = needText("a path or \"cancel\"");
        // The text alone decides, quoted or not, so a file named just cancel has to be given with
        // a folder, as in ./cancel.
        c.op = c.text == "cancel" ? Op::FileCancel : Op::FileAnswer;
    } else if (verb == "quit") {
        c.op = Op::Quit;
    } else {
        return "unknown command \"" + verb + "\"";
    }
    // Catches surplus words for the verbs that get this far, such as quit now; an earlier error is
    // kept.
    if (error.empty() && !words.AtEnd()) error = "unexpected text at the end of the line";
    return error;
}

}  // namespace

ParseResult ParseScript(std::string_view text) {
    ParseResult result;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // Skipped lines count too, so the number is the one an editor shows.
        ++number;
        // A last line without a newline makes find return npos, which min turns into the text's
        // size; start then lies past the size and the loop ends.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        Command command;
        command.line = number;
        const std::string error = ParseLine(line.substr(first), command);
        if (!error.empty()) {
            result.errorLine = number;
            result.error = error;
            // Drops the lines parsed so far, so that the caller is not left with half a script.
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

}  // namespace script
