#include "db/FamilleProche.h"

#include "db/Connexion.h"
#include "db/ErreurBase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

using namespace Qt::Literals::StringLiterals;

namespace calendrino {

// Each row of PROCHES is one path: the person reached, the one it came from
// (PREC), by which step (MOUVEMENT: O the origin, U up to a parent, D down to
// a child, S to a spouse), and the steps left (RESTE). Walking every path
// blindly multiplies them on a large tree (five million paths for ten
// steps), so a step is not taken where a path as short or shorter reaches
// the same person, and every person within reach keeps one shortest path:
//   - never straight back to PREC;
//   - up from a child to their other parent when that parent is a spouse of
//     PREC (one step, S);
//   - from a parent (reached up from PREC) to that parent's spouse when
//     they are PREC's other parent (one step, U);
//   - down from a spouse to a child of PREC as well (one step, D);
//   - down from a mother reached up from PREC to a child whose father is
//     PREC's father: the same child is reached down from the father (AUTRE
//     holds PREC's other parent on the way up).
QString texteRequeteFamille()
{
    return QStringList{
        u"with recursive PROCHES (CLE, PREC, MOUVEMENT, AUTRE, RESTE) as ("_s,
        u"  select i.cle_fiche, cast(null as integer), cast('O' as char(1)),"_s,
        u"         cast(null as integer), cast(? as integer)"_s,
        u"  from individu i where i.cle_fiche = ? and i.kle_dossier = ?"_s,
        u"  union all"_s,
        u"  select i.cle_pere, p.CLE, 'U', i.cle_mere, p.RESTE - 1"_s,
        u"  from PROCHES p join individu i on i.cle_fiche = p.CLE"_s,
        u"  where p.RESTE > 0 and i.cle_pere is not null and i.cle_pere is distinct from p.PREC"_s,
        u"    and (p.MOUVEMENT <> 'D' or not exists (select 1 from t_union u"_s,
        u"      where (u.union_mari = p.PREC and u.union_femme = i.cle_pere)"_s,
        u"         or (u.union_femme = p.PREC and u.union_mari = i.cle_pere)))"_s,
        u"  union all"_s,
        u"  select i.cle_mere, p.CLE, 'U', i.cle_pere, p.RESTE - 1"_s,
        u"  from PROCHES p join individu i on i.cle_fiche = p.CLE"_s,
        u"  where p.RESTE > 0 and i.cle_mere is not null and i.cle_mere is distinct from p.PREC"_s,
        u"    and (p.MOUVEMENT <> 'D' or not exists (select 1 from t_union u"_s,
        u"      where (u.union_mari = p.PREC and u.union_femme = i.cle_mere)"_s,
        u"         or (u.union_femme = p.PREC and u.union_mari = i.cle_mere)))"_s,
        u"  union all"_s,
        u"  select e.cle_fiche, p.CLE, 'D', cast(null as integer), p.RESTE - 1"_s,
        u"  from PROCHES p join individu e on e.cle_pere = p.CLE"_s,
        u"  where p.RESTE > 0 and e.cle_fiche is distinct from p.PREC"_s,
        u"    and (p.MOUVEMENT <> 'S' or e.cle_mere is distinct from p.PREC)"_s,
        u"  union all"_s,
        u"  select e.cle_fiche, p.CLE, 'D', cast(null as integer), p.RESTE - 1"_s,
        u"  from PROCHES p join individu e on e.cle_mere = p.CLE"_s,
        u"  where p.RESTE > 0 and e.cle_fiche is distinct from p.PREC"_s,
        u"    and (p.MOUVEMENT <> 'S' or e.cle_pere is distinct from p.PREC)"_s,
        u"    and (p.MOUVEMENT <> 'U' or p.AUTRE is null or e.cle_pere is distinct from p.AUTRE)"_s,
        u"  union all"_s,
        u"  select u.union_femme, p.CLE, 'S', cast(null as integer), p.RESTE - 1"_s,
        u"  from PROCHES p join t_union u on u.union_mari = p.CLE"_s,
        u"  where p.RESTE > 0 and u.union_femme is not null"_s,
        u"    and u.union_femme is distinct from p.PREC"_s,
        u"    and (p.MOUVEMENT <> 'U' or u.union_femme is distinct from p.AUTRE)"_s,
        u"  union all"_s,
        u"  select u.union_mari, p.CLE, 'S', cast(null as integer), p.RESTE - 1"_s,
        u"  from PROCHES p join t_union u on u.union_femme = p.CLE"_s,
        u"  where p.RESTE > 0 and u.union_mari is not null"_s,
        u"    and u.union_mari is distinct from p.PREC"_s,
        u"    and (p.MOUVEMENT <> 'U' or u.union_mari is distinct from p.AUTRE)"_s,
        u")"_s,
        u"select f.CLE, m.union_clef as UNION_MARI, e.union_clef as UNION_FEMME"_s,
        u"from (select distinct CLE from PROCHES) f"_s,
        u"left join t_union m on m.union_mari = f.CLE"_s,
        u"left join t_union e on e.union_femme = f.CLE"_s,
    }
        .join(u'\n');
}

std::optional<FamilleProche> lireFamilleProche(Connexion& connexion, qint32 cle, qint32 dossier,
                                               int degres)
{
    connexion.demarrerTransaction();
    QSqlQuery requete(connexion.base());
    requete.setForwardOnly(true);
    if (!requete.prepare(texteRequeteFamille()))
        throw ErreurBase(requete.lastError().text());
    requete.bindValue(0, degres);
    requete.bindValue(1, cle);
    requete.bindValue(2, dossier);
    if (!requete.exec())
        throw ErreurBase(requete.lastError().text());

    FamilleProche famille;
    while (requete.next()) {
        famille.personnes.insert(requete.value(0).toInt());
        for (int colonne : {1, 2}) {
            if (!requete.isNull(colonne))
                famille.unions.insert(requete.value(colonne).toInt());
        }
    }
    if (requete.lastError().isValid())
        throw ErreurBase(requete.lastError().text());
    if (famille.personnes.isEmpty())
        return std::nullopt;
    return famille;
}

} // namespace calendrino
