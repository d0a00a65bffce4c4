// Recursive-descent reader behind ParseLiteral.
#include "tests/tools/Literal.h"

#include <charconv>
#include <stdexcept>

namespace zentavo::test {

namespace {

// Parses one JSON or Python-style value into a tree of Literal nodes and provides the lookups on
// that tree. Value picks the kind from the first character and calls itself for nested items and
// members. All helpers share the cursor pos_, which only moves forward, so each picks up where the
// last one stopped. Malformed text throws a runtime_error with the offset, while a failed lookup
// in the finished tree throws out_of_range.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    Literal Value() {
        SkipSpace();
        Literal v;
        const char c = Peek();
        if (c == '{') {
            v.kind = Literal::Kind::Object;
            ++pos_;
            // Looking for the closing brace before each member admits both an empty object and a
            // trailing comma: in {'a': 1,} the comma is taken and the next test ends the loop.
            while (!Take('}')) {
                std::string key = String();
                Expect(':');
                v.members.push_back({std::move(key), Value()});
                // Without a comma the object must end here, so two members with no comma between
                // them are an error. Arrays follow the same rule.
                if (!Take(',')) {
                    Expect('}');
                    break;
                }
            }
        } else if (c == '[') {
            v.kind = Literal::Kind::Array;
            ++pos_;
            while (!Take(']')) {
                v.items.push_back(Value());
                if (!Take(',')) {
                    Expect(']');
                    break;
                }
            }
        } else if (c == '"' || c == '\'') {
            v.kind = Literal::Kind::String;
            v.text = String();
        } else if (Word("null") || Word("None")) {
        } else if (Word("true") || Word("True")) {
            v.kind = Literal::Kind::Bool;
            v.boolean = true;
        } else if (Word("false") || Word("False")) {
            // boolean already defaults to false, so only the kind is set.
            v.kind = Literal::Kind::Bool;
        } else {
            v.kind = Literal::Kind::Number;
            const char* first = text_.data() + pos_;
            // Bounded by the end of the view, which need not be followed by a zero byte. It
            // ignores the locale, so the decimal sign is always a point.
            const auto [end, error] = std::from_chars(first, text_.data() + text_.size(), v.number);
            // Whatever matched no earlier branch lands here, so an unknown word is reported as a
            // missing value. A number too large for a double fails the same way.
            if (error != std::errc()) Fail("value expected");
            pos_ += static_cast<std::size_t>(end - first);
        }
        return v;
    }

  private:
    char Peek() {
        if (pos_ >= text_.size()) Fail("unexpected end");
        return text_[pos_];
    }

    void SkipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\t' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    // White space is skipped even when the character does not match, which is harmless because no
    // caller gives it meaning between tokens. At the end of the text this returns false, where
    // Peek would throw.
    bool Take(char c) {
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void Expect(char c) {
        if (!Take(c)) Fail(std::string("'") + c + "' expected");
    }

    bool Word(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    // Escapes beyond the plain ones are kept as written; neither program writes them for discs.
    std::string String() {
        SkipSpace();
        const char quote = Peek();
        if (quote != '"' && quote != '\'') Fail("string expected");
        ++pos_;
        std::string s;
        for (;;) {
            char c = Peek();
            ++pos_;
            // Only the kind of quote that opened the string closes it, so 'a"b' gives a"b. A
            // string left open runs into Peek's end check and throws.
            if (c == quote) return s;
            if (c == '\\') {
                c = Peek();
                ++pos_;
                switch (c) {
                    case 'n':
                        s += '\n';
                        break;
                    case 't':
                        s += '\t';
                        break;
                    case 'r':
                        s += '\r';
                        break;
                    case '"':
                    case '\'':
                    case '\\':
                    case '/':
                        s += c;
                        break;
                    default:
                        s += '\\';
                        s += c;
                        break;
                }
            } else {
                s += c;
            }
        }
    }

    [[noreturn]] void Fail(const std::string& what) {
        throw std::runtime_error(what + " at offset " + std::to_string(pos_));
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

// The first member wins if a key occurs twice. A value that is not an object has no members, so
// any key throws.
const Literal& Literal::operator[](std::string_view key) const {
    for (const Member& m : members) {
        if (m.key == key) return m.value;
    }
    throw std::out_of_range("no field '" + std::string(key) + "'");
}

// Looks at array items alone. On an object this throws for every index, although size() counts its
// members.
const Literal& Literal::operator[](std::size_t index) const {
    if (index >= items.size()) {
        throw std::out_of_range("no item " + std::to_string(index) + " of " +
                                std::to_string(items.size()));
    }
    return items[index];
}

bool Literal::Has(std::string_view key) const {
    for (const Member& m : members) {
        if (m.key == key) return true;
    }
    return false;
}

int Literal::Int() const {
    // Drops the fraction towards zero, and gives 0 for a value that is not a number. The number
    // must fit an int.
    return static_cast<int>(number);
}

Literal ParseLiteral(std::string_view text) {
    return Reader(text).Value();
}

}  // namespace zentavo::test
