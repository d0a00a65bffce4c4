// A small streaming JSON writer for the tools' output.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace zentavo {

// Each open object or array has an entry in first_, true until something is written in it; that
// and afterKey_ decide where commas go. Callers write one value after each key and close what they
// open. Inside an object, Key("a"), Int(1), Key("b"), Null() gives {"a": 1, "b": null}.
class JsonWriter {
  public:
    JsonWriter& BeginObject() { return Open('{'); }
    JsonWriter& EndObject() { return Close('}'); }
    JsonWriter& BeginArray() { return Open('['); }
    JsonWriter& EndArray() { return Close(']'); }
    JsonWriter& Key(const std::string& key) {
        Separate();
        Quote(key);
        out_ += ": ";
        // Set after the key's own Separate(), so that the value that follows gets no comma.
        afterKey_ = true;
        return *this;
    }
    JsonWriter& String(const std::string& value) {
        Separate();
        Quote(value);
        return *this;
    }
    JsonWriter& Int(std::int64_t value) { return Raw(std::to_string(value)); }
    JsonWriter& UInt(std::uint64_t value) { return Raw(std::to_string(value)); }
    JsonWriter& Bool(bool value) { return Raw(value ? "true" : "false"); }
    JsonWriter& Null() { return Raw("null"); }
    // The shortest decimal that reads back to the same double, with ".0" on whole numbers.
    JsonWriter& Double(double value) {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        std::string text(buffer, ec == std::errc() ? end : buffer);
        // Whole numbers can come out as bare digits: 5 becomes 5.0, while 0.5 and 1e+20 stay as
        // they are.
        if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
        return Raw(text);
    }
    const std::string& Text() const { return out_; }

  private:
    JsonWriter& Raw(const std::string& text) {
        Separate();
        out_ += text;
        return *this;
    }
    JsonWriter& Open(char c) {
        // Runs before the push, so that the comma and the cleared flag concern the parent and the
        // new container keeps its own flag true.
        Separate();
        out_ += c;
        first_.push_back(true);
        return *this;
    }
    JsonWriter& Close(char c) {
        // Needs an open container. The parent's flag was cleared when this one opened, so its next
        // element gets a comma.
        first_.pop_back();
        out_ += c;
        return *this;
    }
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_.empty()) {
            if (!first_.back()) out_ += ", ";
            first_.back() = false;
        }
    }
    void Quote(const std::string& text) {
        out_ += '"';
        for (const char ch : text) {
            // Where char is signed, a UTF-8 byte from 0x80 up would be negative and be taken for a
            // control character below.
            const auto c = static_cast<unsigned char>(ch);
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    break;
                case '\\':
                    out_ += "\\\\";
                    break;
                case '\n':
                    out_ += "\\n";
                    break;
                case '\r':
                    out_ += "\\r";
                    break;
                case '\t':
                    out_ += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        static const char* hex = "0123456789abcdef";
                        out_ += "\\u00";
                        out_ += hex[c >> 4];
                        out_ += hex[c & 15];
                    } else {
                        out_ += static_cast<char>(c);
                    }
            }
        }
        out_ += '"';
    }

    std::string out_;
    std::vector<bool> first_;
    bool afterKey_ = false;
};

}  // namespace zentavo
