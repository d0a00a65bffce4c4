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

// Where nothing is shown (a rip without a window): the engine needs no window to convert, so
// this one only remembers whether it exists.
class NoPreviewWindow final : public IPreviewWindow {
  public:
    bool Create() override { return exists_ = true; }
    bool Exists() const override { return exists_; }
    void Show() override {}
    void Hide() override {}
    void Destroy() override { exists_ = false; }

  private:
    bool exists_ = false;
};

}  // namespace zentavo
