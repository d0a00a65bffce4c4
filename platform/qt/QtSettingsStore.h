// The settings store as QSettings keeps it: organisation "Zentavo", application "Zentavo"
// (~/.config/Zentavo/Zentavo.conf on Linux, Software\Zentavo\Zentavo on Windows).
#pragma once

#include <QSettings>
#include <memory>

#include "platform/SettingsStore.h"

namespace zentavo {

class QtSettingsStore final : public ISettingsStore {
  public:
    QtSettingsStore();
    ~QtSettingsStore() override;

    std::string ReadText(const std::string& key, const std::string& defaultValue) override;
    void WriteText(const std::string& key, const std::string& value) override;

  private:
    std::unique_ptr<QSettings> settings_;  // none when its path holds something not a file
};

}  // namespace zentavo
