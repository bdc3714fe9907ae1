#pragma once

#include "settings/Ruche.h"

#include <stdexcept>
#include <string>
#include <string_view>

/*
 * The text format of Windows registry exports (version 5.00) in UTF-8, as
 * the registry file holds it, or in UTF-16LE behind a byte order mark, as
 * Windows' registry editor writes it:
 *
 *   Windows Registry Editor Version 5.00
 *
 *   [HKEY_CURRENT_USER\Software\Calendrino]
 *   "NomBase"="C:\\Généalogie\\base.fdb"
 *   "Nombre"=dword:0000002a
 *   "Octets"=hex:01,02,\
 *     03
 *   @="default value"
 *
 * Strings escape only the backslash and the double quote; other types are
 * dword: (eight hex digits) or hex: (REG_BINARY) and hex(N): (type N in hex)
 * byte lists that may go on over lines ending in ",\". A hex(1) value is a
 * string in UTF-16LE. Lines end in LF or CRLF.
 */

namespace calendrino {

// A text that is not a registry export: the first line where it goes wrong.
class ErreurFormatReg : public std::runtime_error
{
public:
    ErreurFormatReg(int ligne, std::string raison);
    int ligne() const { return m_ligne; }
    const std::string& raison() const { return m_raison; }

private:
    int m_ligne;
    std::string m_raison;
};

// A text in another encoding (UTF-16BE, UTF-32, UTF-16 without its byte
// order mark): what() names it and the encodings accepted.
class ErreurEncodageReg : public std::runtime_error
{
public:
    explicit ErreurEncodageReg(std::string_view encodage);
};

// Throws ErreurEncodageReg, or ErreurFormatReg for a text in an accepted
// encoding that is not an export. Also refused: keys outside
// HKEY_CURRENT_USER, a key or a value given twice, deletion entries
// ("[-...]", "=-"), comments, escapes other than \\ and \", text that is not
// well-formed in its encoding, and null characters. The ruche keeps the
// text's encoding and line ends.
Ruche lireFormatReg(std::string_view texte);

// The file text: the header, then each key after a blank line, then a blank
// line, all with the ruche's line ends, in its encoding; in UTF-16LE, behind
// the byte order mark and with CRLF line ends, as the registry editor
// writes. Strings with a line break are written as hex(1) so that each value
// stays on its own lines.
std::string ecrireFormatReg(const Ruche& ruche);

} // namespace calendrino
