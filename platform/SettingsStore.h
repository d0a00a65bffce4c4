// The per-user store of the program's persisted options: text values addressed by key name,
// lying directly in the product's own location (no sub-section).
#pragma once

#include <string>

namespace zentavo {

class ISettingsStore {
  public:
    virtual ~ISettingsStore() = default;
    // The stored text of key, or defaultValue when nothing is stored under it.
    virtual std::string ReadText(const std::string& key, const std::string& defaultValue) = 0;
    // Stores value under key; a failure is not reported.
    virtual void WriteText(const std::string& key, const std::string& value) = 0;
};

}  // namespace zentavo
