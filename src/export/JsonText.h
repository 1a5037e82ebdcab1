#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "export/DataText.h"

namespace tabulo::data {

// Appends the members of one JSON object (or the items of one array) to a text, with the commas
// between them.
class JsonMembers {
  public:
    JsonMembers(std::string& out, bool inScript = false) : out_(out), inScript_(inScript) {}

    // Starts a member: its key and the colon; the caller writes the value.
    std::string& Key(std::string_view key) {
        Next();
        AppendJsonString(out_, key, inScript_);
        out_.push_back(':');
        return out_;
    }
    // Starts an item of an array.
    std::string& Item() {
        Next();
        return out_;
    }
    void String(std::string_view key, std::string_view value) { AppendJsonString(Key(key), value, inScript_); }
    void Integer(std::string_view key, std::int64_t value) { Key(key) += std::to_string(value); }
    void Bool(std::string_view key, bool value) { Key(key) += value ? "true" : "false"; }

  private:
    void Next() {
        if (!first_) out_.push_back(',');
        first_ = false;
    }
    std::string& out_;
    bool inScript_;
    bool first_ = true;
};

}  // namespace tabulo::data
