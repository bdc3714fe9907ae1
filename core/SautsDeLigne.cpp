/*
 * Both helpers take the text by value and return the edited copy. The CR-LF pair is replaced
 * before lone CRs, so it yields one line feed, not two.
 */
#include "core/SautsDeLigne.h"

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

QString sautsDeLigneAffichables(QString texte)
{
    texte.replace(u"\r\n"_s, u"\n"_s);
    texte.replace(u'\r', u'\n');
    return texte;
}

QString sansCaracteresDeControle(QString texte, bool garderSautsDeLigne)
{
    for (QChar& c : texte) {
        if (c.category() == QChar::Other_Control && !(garderSautsDeLigne && c == u'\n'))
            c = u' ';
    }
    return texte;
}

} // namespace calendrino
