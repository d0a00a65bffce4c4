// A small reader for the two texts the disc tests compare: discinfo's JSON and lsdvd's Python
// output (-Oy), which is JSON with single-quoted strings and trailing commas.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zentavo::test {

struct Literal {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    struct Member;

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<Literal> items;
    std::vector<Member> members;

    bool IsNull() const { return kind == Kind::Null; }
    // Lookups throw std::out_of_range naming the key, so a missing field fails the test clearly.
    const Literal& operator[](std::string_view key) const;
    const Literal& operator[](std::size_t index) const;
    bool Has(std::string_view key) const;
    std::size_t size() const { return kind == Kind::Object ? members.size() : items.size(); }
    int Int() const;
};

struct Literal::Member {
    std::string key;
    Literal value;
};

// Reads one value from the start of text (leading white space skipped; what follows the value
// is ignored). Throws std::runtime_error with the byte offset on malformed input.
Literal ParseLiteral(std::string_view text);

}  // namespace zentavo::test
