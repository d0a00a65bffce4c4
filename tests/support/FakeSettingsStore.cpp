// In-memory settings store for tests of the core.
#include "tests/support/FakeSettingsStore.h"

namespace zentavo::test {

std::string FakeSettingsStore::ReadText(const std::string& key, const std::string& defaultValue) {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void FakeSettingsStore::WriteText(const std::string& key, const std::string& value) {
    values_[key] = value;
    writes_.emplace_back(key, value);
}

}  // namespace zentavo::test
