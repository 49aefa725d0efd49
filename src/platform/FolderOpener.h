#pragma once
// Opening a folder in the desktop's file manager, behind an interface so that tests
// never start one.

#include <QString>

namespace zarumina {

class IFolderOpener {
public:
    virtual ~IFolderOpener() = default;
    // Shows folder (an absolute path of an existing folder) in the file manager. Returns
    // false when the desktop could not; the caller may ignore it.
    virtual bool openFolder(const QString& folder) = 0;
};

// The desktop's file manager, through the folder's file: URL. A URL of a local folder is
// only ever shown, never run.
class DesktopFolderOpener final : public IFolderOpener {
public:
    bool openFolder(const QString& folder) override;
};

}  // namespace zarumina
