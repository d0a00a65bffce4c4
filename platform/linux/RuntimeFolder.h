// The user's runtime folder ($XDG_RUNTIME_DIR), where the one-copy lock and Qt's own sockets
// lie. A login session sets it; a bare terminal (su, ssh without a session, a container) does
// not, and Qt would then warn on every start before falling back to a folder of its own. The
// programs make that private folder themselves, quietly, before Qt looks.
#pragma once

#include <string>

namespace zentavo {

// Where the runtime folder is made when the environment names none: tempRoot/runtime-UID.
std::string FallbackRuntimeFolder(const std::string& tempRoot, unsigned uid);

// Leaves a set XDG_RUNTIME_DIR alone; otherwise makes FallbackRuntimeFolder($TMPDIR or /tmp)
// owned by this user with mode 0700 (as the variable requires), and sets the variable to it.
// The folder in use; empty when none could be made (a name another user holds, a link), and
// the variable is then left unset.
std::string EnsureRuntimeFolder();

}  // namespace zentavo
