/*
 * Asks a running Firebird server how many database attachments it holds, through its services
 * manager. A services parameter buffer carries the user and the password, and one query asks for
 * the server's database information. The handle is detached before the answer is checked. A
 * failure to attach, a failed query or an answer of an unexpected shape gives nullopt.
 */
#include "moteur/ServiceFirebird.h"

#include <QByteArray>

#include <ibase.h>

namespace calendrino {

namespace {

// Each item is a code, then its length in one byte, then its bytes, which is the layout of a
// services parameter buffer.
void ajouter(QByteArray& parametres, char code, const QByteArray& valeur)
{
    parametres.append(code);
    parametres.append(static_cast<char>(valeur.size()));
    parametres.append(valeur);
}

} // namespace

std::optional<int> nombreDeConnexions(const QString& adresse, const QString& utilisateur,
                                      const QString& motDePasse)
{
    QByteArray parametres;
    parametres.append(static_cast<char>(isc_spb_version));
    parametres.append(static_cast<char>(isc_spb_current_version));
    ajouter(parametres, isc_spb_user_name, utilisateur.toUtf8());
    ajouter(parametres, isc_spb_password, motDePasse.toUtf8());

    const QByteArray service = (adresse + QStringLiteral(":service_mgr")).toUtf8();
    ISC_STATUS_ARRAY etat{};
    isc_svc_handle poignee = 0;
    if (isc_service_attach(etat, 0, service.constData(), &poignee,
                           static_cast<unsigned short>(parametres.size()), parametres.constData()))
        return std::nullopt;
    const char demande[] = {isc_info_svc_svr_db_info};
    char reponse[1024] = {};
    const bool lue = !isc_service_query(etat, &poignee, nullptr, 0, nullptr, sizeof demande,
                                        demande, sizeof reponse, reponse);
    isc_service_detach(etat, &poignee);
    // The answer must open with the cluster that was asked for, followed by the attachments item.
    // Its four-byte count starts at offset 2 in the little-endian order that isc_vax_integer
    // reads.
    if (!lue || reponse[0] != isc_info_svc_svr_db_info || reponse[1] != isc_spb_num_att)
        return std::nullopt;
    return static_cast<int>(isc_vax_integer(reponse + 2, 4));
}

} // namespace calendrino
