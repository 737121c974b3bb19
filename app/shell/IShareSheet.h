#pragma once

#include <string>

// The system's share sheet: a file (or none) with a text, a title and a subject.
class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    virtual void Share(const std::string& file, const std::string& text, const std::string& title,
                       const std::string& subject) = 0;
};

// The desktop has none: a file's folder opens in the file manager and the text goes to the log;
// a text alone opens nothing.
class DesktopShareSheet final : public IShareSheet {
public:
    void Share(const std::string& file, const std::string& text, const std::string& title,
               const std::string& subject) override;
    static DesktopShareSheet& Instance();
};
