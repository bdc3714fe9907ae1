#pragma once

namespace calendrino {

// The embedded Firebird engine keeps its lock files in FIREBIRD_LOCK, whose
// default folder may belong to another user (root). A FIREBIRD_LOCK the user
// set is used as it is; when it is unset, it is pointed at a folder of the
// current user's own (under XDG_RUNTIME_DIR, else the temporary folder),
// made private to that user. Throws ErreurBase naming that folder when it
// cannot be made so.
void preparerVerrouFirebird();

} // namespace calendrino
