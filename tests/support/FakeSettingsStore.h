// An in-memory settings store that remembers what was written, in order.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/SettingsStore.h"

namespace zentavo::test {

class FakeSettingsStore final : public ISettingsStore {
  public:
    FakeSettingsStore() = default;
    explicit FakeSettingsStore(std::map<std::string, std::string> values)
        : values_(std::move(values)) {}

    std::string ReadText(const std::string& key, const std::string& defaultValue) override;
    void WriteText(const std::string& key, const std::string& value) override;

    const std::map<std::string, std::string>& Values() const { return values_; }
    // Every write as (key, value), in order.
    const std::vector<std::pair<std::string, std::string>>& Writes() const { return writes_; }

  private:
    std::map<std::string, std::string> values_;
    std::vector<std::pair<std::string, std::string>> writes_;
};

}  // namespace zentavo::test
