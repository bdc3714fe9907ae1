#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace calendrino {

// What `fichier` names once the symbolic links at its end are followed, each
// target taken from its link's folder when relative: `fichier` itself when it
// is not a link, and a link's target even when that does not exist yet. Throws
// ErreurSysteme when the links go round in a loop.
std::filesystem::path suivreLiens(const std::filesystem::path& fichier);

// The whole content of a file; nullopt when there is no such file. Throws
// ErreurSysteme when it exists but cannot be read.
std::optional<std::string> lireFichier(const std::filesystem::path& fichier);

// Throws ErreurSysteme when `fichier` exists and has been made read-only.
// Root may write any file, so the permission bits are checked too: a file
// without any write bit is left alone whoever runs the program.
void exigerModifiable(const std::filesystem::path& fichier);

// Replaces `fichier` with `contenu` so that a crash at any moment leaves the
// old file or the new one, whole: the text goes to `temporaire` (same folder,
// owner-only permissions), which is flushed to disk, renamed over `fichier`,
// and the folder flushed. The caller holds the file's lock, so the temporary
// name is its own; a temporary left by a crashed writer is replaced. Throws
// ErreurSysteme, `fichier` unchanged.
void remplacerFichier(const std::filesystem::path& fichier, const std::filesystem::path& temporaire,
                      std::string_view contenu);

} // namespace calendrino
