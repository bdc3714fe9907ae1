#pragma once

namespace calendrino {

// The embedded Firebird engine keeps its lock files in FIREBIRD_LOCK, whose
// default folder may belong to another user (root). When the variable is
// unset, point it at a folder of the current user's own before the first
// connection; Firebird still refuses a second engine on the same file.
void preparerVerrouFirebird();

} // namespace calendrino
