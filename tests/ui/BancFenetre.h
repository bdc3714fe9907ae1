#pragma once

#include "settings/ParametresRegistre.h"
#include "ui/ServicesFenetre.h"
#include "ui/Unit1.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
namespace calendrino {
class ChampFichier;
class GrilleAnniversaires;
class GroupeRadio;
class SpinEdit;
} // namespace calendrino

// A detail window as the main window handed it to the modal display.
struct FenetreVue
{
    QString classe;
    QString titre;
    QString texte;
};

// Everything the main window did through its seams during a test.
struct Temoins
{
    QList<int> attentes; // the length of each wait, in milliseconds
    QStringList messages;
    QStringList erreurs;
    QList<FenetreVue> fenetres;
    QStringList dialoguesFichier; // the path shown when the file dialog opened
};

// A test bench for the main window: a fixed clock, waits that are counted
// instead of slept, message boxes and modal windows that are recorded
// instead of shown, and the registry in a file of the test's own. The bench
// must outlive the windows it opens.
class BancFenetre
{
public:
    explicit BancFenetre(QString fichierRegistre);

    QDateTime maintenant{QDate(2009, 2, 9), QTime(10, 0)};
    // Called after each wait with the number of waits so far.
    std::function<void(int)> apresAttente;
    // A stop asked: every wait from then on says so.
    bool arret = false;
    // What the file dialog answers; empty as when cancelled.
    QString baseChoisie;
    // When set, making the registry fails with this text.
    std::optional<std::string> registreIndisponible;
    // The program that the log-on entry starts; the entry itself is
    // entreeOuvertureSession().
    QString programmeLance = QStringLiteral("/usr/bin/calendrino");
    Temoins vu;

    calendrino::ServicesFenetre services();
    // Creates the window with these program arguments (the name first); it
    // runs its start-up sequence before returning.
    std::unique_ptr<calendrino::TFMain> ouvrir(const QStringList& arguments = {
                                                   QStringLiteral("calendrino")});

    void enregistrer(const calendrino::Parametres& parametres) const;
    // The host program's two values; nullopt leaves that key out.
    void ecrireHote(const std::optional<std::string>& chemin,
                    const std::optional<std::string>& dossier) const;
    // A value of "Software\Calendrino" as stored, without any repair.
    std::optional<std::string> valeurStockee(const std::string& nom) const;
    const QString& fichierRegistre() const { return m_fichierRegistre; }
    // The log-on entry, under autostart/ beside the registry file.
    QString entreeOuvertureSession() const;

private:
    QString m_fichierRegistre;
};

// Settings for the given database and dossier, every selection at 0.
calendrino::Parametres parametres(const QString& base, const std::string& cle = "1",
                                  const std::string& nom = "Famille");

// The controls of the main window, found by their names.
struct Controles
{
    explicit Controles(const QWidget& fenetre);
    // The name of the first control not found; empty when all are.
    QString manquant() const { return m_absents.join(QStringLiteral(", ")); }

private:
    QStringList m_absents; // first: filled while the pointers below are found

public:
    QLabel* Cejour;
    QComboBox* ComboBoxMois;
    QTabWidget* PageControl1;
    QWidget* TabSheetAnniversaires;
    QWidget* TabSheetParametres;
    calendrino::GrilleAnniversaires* dbGridNaissances;
    calendrino::GrilleAnniversaires* dbGridMariages;
    calendrino::GrilleAnniversaires* dbGridDeces;
    QLabel* LabelVersion;
    calendrino::ChampFichier* FileNameBase;
    QPushButton* BoutonBase;
    QComboBox* ComboBoxDossier;
    calendrino::GroupeRadio* ParamNaissances;
    calendrino::GroupeRadio* ParamMariages;
    calendrino::SpinEdit* DecesDepuis;
    QCheckBox* CheckBoxOuvertureSession;
    QPushButton* BoutonAnnuler;
    QPushButton* BoutonEnregistrer;
};

// Fails the running test when a control is missing.
#define CONTROLES(variable, fenetre)                                                               \
    const Controles variable(fenetre);                                                             \
    QVERIFY2(variable.manquant().isEmpty(), qPrintable(variable.manquant()))

// The grid's current row, the one it shows selected; -1 when there is none.
int ligneCourante(const calendrino::GrilleAnniversaires& grille);

// The texts of the items of a combo box.
QStringList elements(const QComboBox& boite);

extern const QString kInvite;
