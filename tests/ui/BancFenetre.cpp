/*
 * Test bench for the main window. services() builds the window's seams as lambdas that capture the
 * bench: time comes from its maintenant field, waits are counted, dialogs are recorded in vu, and
 * the registry is a file of the test's own. Its public fields steer those answers from the test.
 * Controles finds the window's named controls and collects the names of any that are missing. The
 * other helpers read or write that registry file directly and read grids and combo boxes.
 */
#include "tests/ui/BancFenetre.h"

#include "settings/ErreurRegistre.h"
#include "settings/RegistreFichier.h"
#include "ui/ChampFichier.h"
#include "ui/GrilleAnniversaires.h"
#include "ui/GroupeRadio.h"
#include "ui/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace calendrino;

const QString kInvite = QStringLiteral("Sélectionnez ou saisissez ici votre base de données");

BancFenetre::BancFenetre(QString fichierRegistre) : m_fichierRegistre(std::move(fichierRegistre)) {}

ServicesFenetre BancFenetre::services()
{
    ServicesFenetre services;
    // The clock is read at each call, so a test can move maintenant between steps.
    services.maintenant = [this] { return maintenant; };
    // Each positive wait is counted and then apresAttente gets the count: at the third wait it
    // receives 3. Because arret is read afterwards, a stop asked from apresAttente already ends
    // that same wait.
    services.attendre = [this](int millisecondes) {
        // 0 only asks whether a stop came.
        if (millisecondes > 0) {
            vu.attentes << millisecondes;
            if (apresAttente)
                apresAttente(int(vu.attentes.size()));
        }
        return !arret;
    };
    services.message = [this](QWidget*, const QString& texte) { vu.messages << texte; };
    services.erreur = [this](QWidget*, const QString& texte) { vu.erreurs << texte; };
    services.choisirBase = [this](QWidget*, const QString& actuel) {
        vu.dialoguesFichier << actuel;
        // Records the path shown when the dialog opened; an empty baseChoisie answers as a
        // cancelled dialog.
        return baseChoisie;
    };
    services.montrerModal = [this](QDialog& fenetre) {
        // The window is recorded, never shown; a window without a "texte" property records an
        // empty text.
        vu.fenetres << FenetreVue{QString::fromLatin1(fenetre.metaObject()->className()),
                                  fenetre.windowTitle(), fenetre.property("texte").toString()};
    };
    services.registre = [this]() -> std::unique_ptr<calendrino::Registre> {
        // Makes the registry fail the way the window must handle, with the text the test chose.
        if (registreIndisponible)
            throw calendrino::ErreurRegistre(*registreIndisponible);
        // Each call opens a new RegistreFichier on the same file, so values written by the bench
        // are seen.
        return std::make_unique<RegistreFichier>(m_fichierRegistre.toStdString());
    };
    services.ouvertureSession = [this] {
        // The log-on entry goes beside the registry file and starts programmeLance.
        return calendrino::LancementOuvertureSession(entreeOuvertureSession(), programmeLance);
    };
    return services;
}

std::unique_ptr<TFMain> BancFenetre::ouvrir(const QStringList& arguments)
{
    return std::make_unique<TFMain>(services(), arguments);
}

QString BancFenetre::entreeOuvertureSession() const
{
    return QFileInfo(m_fichierRegistre).absolutePath() +
           QStringLiteral("/autostart/calendrino.desktop");
}

void BancFenetre::enregistrer(const Parametres& parametres) const
{
    RegistreFichier registre(m_fichierRegistre.toStdString());
    // Writes through the same code the program uses for its settings.
    calendrino::ParametresRegistre(registre).EnregistrerParametres(parametres);
}

void BancFenetre::ecrireHote(const std::optional<std::string>& chemin,
                             const std::optional<std::string>& dossier) const
{
    RegistreFichier registre(m_fichierRegistre.toStdString());
    const auto ecrire = [&](const char* cle, const char* nom, const std::string& texte) {
        // The key is created when absent; an opening failure throws with its reason.
        const calendrino::Ouverture ouverture = registre.creerCle(cle);
        if (!ouverture.cle)
            throw calendrino::ErreurRegistre(ouverture.echec);
        registre.ecrireTexte(*ouverture.cle, nom, texte);
        registre.fermerCle(*ouverture.cle);
    };
    // Each value the test gives gets its own key; a nullopt value is not written at all.
    if (chemin)
        ecrire("Software\\Genovera\\Path", "PathFileNameBdd", *chemin);
    if (dossier)
        ecrire("Software\\Genovera\\Last", "LastNumDossier", *dossier);
}

std::optional<std::string> BancFenetre::valeurStockee(const std::string& nom) const
{
    RegistreFichier registre(m_fichierRegistre.toStdString());
    const calendrino::Ouverture ouverture = registre.ouvrirCle("Software\\Calendrino");
    // nullopt when the key is absent or the value is not stored.
    if (!ouverture.cle)
        return std::nullopt;
    const std::optional<calendrino::ValeurLue> valeur = registre.lireValeur(*ouverture.cle, nom);
    registre.fermerCle(*ouverture.cle);
    if (!valeur)
        return std::nullopt;
    return valeur->texte;
}

Parametres parametres(const QString& base, const std::string& cle, const std::string& nom)
{
    Parametres p;
    p.NomBase = base.toStdString();
    p.NumDossier = cle;
    p.NomDossier = nom;
    return p;
}

namespace {

template <typename T> T* trouver(const QWidget& fenetre, const char* nom, QStringList& absents)
{
    // A control not found is named in absents and gives a null pointer, so every missing name is
    // collected instead of stopping at the first.
    T* controle = fenetre.findChild<T*>(QString::fromLatin1(nom));
    if (!controle)
        absents << QString::fromLatin1(nom);
    return controle;
}

} // namespace

// m_absents is declared before the pointers, so it exists when the initializers below add to it.
Controles::Controles(const QWidget& f)
    : Cejour(trouver<QLabel>(f, "Cejour", m_absents)),
      ComboBoxMois(trouver<QComboBox>(f, "ComboBoxMois", m_absents)),
      PageControl1(trouver<QTabWidget>(f, "PageControl1", m_absents)),
      TabSheetAnniversaires(trouver<QWidget>(f, "TabSheetAnniversaires", m_absents)),
      TabSheetParametres(trouver<QWidget>(f, "TabSheetParametres", m_absents)),
      dbGridNaissances(trouver<GrilleAnniversaires>(f, "dbGridNaissances", m_absents)),
      dbGridMariages(trouver<GrilleAnniversaires>(f, "dbGridMariages", m_absents)),
      dbGridDeces(trouver<GrilleAnniversaires>(f, "dbGridDeces", m_absents)),
      LabelVersion(trouver<QLabel>(f, "LabelVersion", m_absents)),
      FileNameBase(trouver<ChampFichier>(f, "FileNameBase", m_absents)),
      BoutonBase(trouver<QPushButton>(f, "BoutonBase", m_absents)),
      ComboBoxDossier(trouver<QComboBox>(f, "ComboBoxDossier", m_absents)),
      ParamNaissances(trouver<GroupeRadio>(f, "ParamNaissances", m_absents)),
      ParamMariages(trouver<GroupeRadio>(f, "ParamMariages", m_absents)),
      DecesDepuis(trouver<SpinEdit>(f, "DecesDepuis", m_absents)),
      CheckBoxOuvertureSession(trouver<QCheckBox>(f, "CheckBoxOuvertureSession", m_absents)),
      BoutonAnnuler(trouver<QPushButton>(f, "BoutonAnnuler", m_absents)),
      BoutonEnregistrer(trouver<QPushButton>(f, "BoutonEnregistrer", m_absents))
{}

int ligneCourante(const GrilleAnniversaires& grille)
{
    // The selected row: without the focus, a grid holds no current cell.
    const QModelIndexList lignes = grille.selectionModel()->selectedRows();
    // With several selected rows the first in the selection is given.
    return lignes.isEmpty() ? -1 : lignes.first().row();
}

QStringList elements(const QComboBox& boite)
{
    QStringList textes;
    // The texts in item order, whatever the current item.
    for (int i = 0; i < boite.count(); ++i)
        textes << boite.itemText(i);
    return textes;
}
