#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "launcher/FileDescriptor.h"

namespace ombrelux::launcher {

// Opens names inside an open folder so that nobody but the effective user and
// root decides where a record lands or what the launcher creates. Every name
// is opened from the descriptor of the folder that holds it, never again by
// a path, so a folder that another user can change gives them no window
// between the check and the use. A symbolic link is followed only when the
// link itself belongs to the effective user or to root: one name of its
// target at a time, under the same rules; or, for a link in /proc, whose
// text need not say where it leads, by the kernel in one step, and what it
// opens is then held to the same rules. Failures raise the error kind of
// their number for `shownPath` (ThrowSystemError).
class TrustedWalk {
 public:
  // Folders the log creates: less the mask.
  static constexpr mode_t kFolderMode = 0777;

  // Whose folder may be used at a name.
  enum class Owner {
    kAnyone,      // a folder on the way: its owner is not asked
    kUserOrRoot,  // a level of the log directory
  };

  // What happens when nothing stands at a name.
  enum class Missing {
    kReported,  // no folder, and ENOENT
    kCreated,   // created (kFolderMode) from the descriptor of its parent
  };

  // A folder, or an empty descriptor and ENOENT or ENOTDIR when nothing, or
  // something other than a folder, stands at the name (links followed).
  struct Folder {
    FileDescriptor descriptor;
    int absence;
  };

  TrustedWalk() noexcept;

  // The folder at `name` in `in`. It is opened as a folder first, which
  // mounts an automounted one; only what is not a folder is looked at as a
  // possible link. What a link leads to is never created.
  Folder OpenFolder(int in, std::string name, Owner owner, Missing missing, std::string_view shownPath);

  // The file at `name` opened for appending without waiting (write-only,
  // append mode, close-on-exec, non-blocking, never as the controlling
  // terminal), created with mode 0666 less
  // the mask when missing, a missing link target included. What is opened
  // must belong to the effective user or root, else access is denied.
  FileDescriptor OpenFile(int in, std::string name, std::string_view shownPath);

 private:
  // Where a link leads: the folder that holds its last name, and that name.
  struct Destination {
    Folder folder;
    std::string name;
  };

  bool Trusted(const struct stat& status) const noexcept;
  // Refuses another user's link, and one link too many.
  void CheckLink(const struct stat& status, std::string_view shownPath);
  Destination FollowLink(int in, const FileDescriptor& link, std::string_view shownPath);

  uid_t user_;
  int links_ = 0;  // followed so far, against a loop of links
};

}  // namespace ombrelux::launcher
