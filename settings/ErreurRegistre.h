#pragma once

#include "settings/TypeValeur.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace calendrino {

// A failure of the registry or of the settings store above it. what() is a
// French sentence in UTF-8 that names the value concerned, or for a store
// file that cannot be used, the file (and the line).
class ErreurRegistre : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A value that exists could not be read.
class ErreurLectureRegistre : public ErreurRegistre
{
public:
    ErreurLectureRegistre(std::string_view valeur, std::string_view raison);

protected:
    explicit ErreurLectureRegistre(const std::string& message) : ErreurRegistre(message) {}
};

// A value read as a string (REG_SZ) holds another registry type.
class ErreurTypeRegistre : public ErreurLectureRegistre
{
public:
    ErreurTypeRegistre(std::string_view valeur, TypeValeur type);
};

// A value could not be written.
class ErreurEcritureRegistre : public ErreurRegistre
{
public:
    ErreurEcritureRegistre(std::string_view valeur, std::string_view raison);
};

// The file holding the registry cannot be read, or is not in the format of a
// registry export. It is left as it is.
class ErreurFichierRegistre : public ErreurRegistre
{
public:
    ErreurFichierRegistre(const std::filesystem::path& fichier, std::string_view raison);
    ErreurFichierRegistre(const std::filesystem::path& fichier, int ligne, std::string_view raison);
};

} // namespace calendrino
