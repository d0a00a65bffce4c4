// The small window that hosts the media engine while a job converts, and shows its picture when
// the preview is on. The rip planner only creates, shows, hides and destroys it.
#pragma once

namespace zentavo {

class IPreviewWindow {
  public:
    virtual ~IPreviewWindow() = default;
    // Creates the window hidden, with the engine inside it; false when it cannot be created.
    virtual bool Create() = 0;
    virtual bool Exists() const = 0;
    // Show, Hide and Destroy do nothing while the window does not exist.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

}  // namespace zentavo
